/*
 * Sends an update check through the real transport by having the test program start itself a
 * second time. The parent test puts certificates, a manifest and a Python script into a temporary
 * folder and runs the script in new namespaces. The script starts the server and then this same
 * program, with a flag that makes it register a test which an ordinary run does not contain. The
 * outcome comes back as an exit code, captured output and a request log, which the parent reads
 * once the helper has ended.
 */
#include "updates/HttpTransport.h"
#include "updates/UpdateManager.h"
#include "updates/UpdateStateFile.h"

#include "ChildProcessSupport.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

// One real HTTPS check, end to end: the test makes a throwaway certificate authority and a server
// certificate for the update host, then runs a helper copy of this test program inside a private
// network and mount namespace, where that authority replaces the system's trusted certificates and
// an HTTPS server answers on the namespace's own loopback port 443. The host name resolves to
// loopback without any DNS query, and the namespace has no other network, so nothing leaves it.

namespace vorn::updates
{
namespace
{

// The flag makes the helper register the child test and the filter selects it. The filter must
// match the suite and test names given to RegisterTest below, or the helper runs nothing.
const std::string httpsChildFlag = "--tindrel-https-child";
const char* const childFilter = "--gtest_filter=UpdateHttpsChildProcess.ChecksThroughTheRealTransport";

// Called in both processes: the parent writes the text out for the server, and the child compares
// it with what the manager stored. It must therefore give the same text each time. The Windows
// entry has the higher version, 9.0.0, and must be passed over for the Linux build, which is
// offered 0.20.0-beta.1.
juce::String makeServedManifest()
{
    return test::makeManifest ({ test::ReleaseFields().text ("platform", "windows").text ("version", "9.0.0"),
                                 test::ReleaseFields() });
}

// Runs in the helper process, inside the namespaces.
class CheckThroughRealTransport final : public ::testing::Test
{
public:
    void TestBody() override
    {
        const test::TemporaryFolder folder;
        const auto config = test::makeManagerConfiguration();

        {
            // Constructing the manager starts a check, so the test merely waits for it to end. The
            // surrounding block destroys the manager before the lock file is removed further down.
            Manager manager (config, folder.get(), std::make_unique<HttpTransport> (5000));
            ASSERT_TRUE (test::waitUntil ([&] { return ! manager.getStatus().checking; }));

            const auto status = manager.getStatus();
            EXPECT_EQ (status.state, UpdateState::updateAvailable) << status.message;
            EXPECT_EQ (status.message, "Tindrel 0.20.0-beta.1 is available.");
            EXPECT_EQ (status.release.releaseNotesUrl, "https://updates.tindrel.localhost/notes/0.20.0-beta.1");
            EXPECT_GT (status.lastSuccessTime, 0);

            // The cache must hold the manifest exactly as it was served, not a rewritten form of
            // it.
            const auto stored = readUpdateStateFile (folder.get().getChildFile (manager.getStateKey() + ".json"));
            EXPECT_EQ (stored.manifest, makeServedManifest());
        }

        // The certificate names only the update host: another name on the same server is refused.
        HttpTransport transport (5000);
        // This name leads to the same loopback server, so a connection is possible and the refusal
        // has to come from the name in the certificate. The parent checks in the log that no
        // request for this host arrived.
        const auto wrongName = transport.fetch ("https://other.tindrel.localhost/updates/tindrel/beta.json");
        EXPECT_EQ (wrongName.error, test::couldNotCheckText);

        test::removeLockFile (config);
    }
};

// Runs during static initialisation, because the test must be registered before GoogleTest starts
// its run. The flag constant stands higher up in this same file and is therefore already
// constructed. Nothing reads the result, hence the maybe_unused.
[[maybe_unused]] const bool httpsChildRegistered = []
{
    if (! test::hasCommandLineFlag (httpsChildFlag))
        return false;

    ::testing::RegisterTest ("UpdateHttpsChildProcess", "ChecksThroughTheRealTransport", nullptr, nullptr, __FILE__, __LINE__,
                             []() -> ::testing::Test* { return new CheckThroughRealTransport(); });
    return true;
}();

// Inside the namespaces: loopback up, the throwaway authority over the system store, an HTTPS
// server on port 443 that logs what it sees, then the helper test program.
const char* const namespaceScript = R"PY(
import fcntl, http.server, os, socket, ssl, struct, subprocess, sys, threading

work, program = sys.argv[1], sys.argv[2]

ifreq = struct.pack('16sH14s', b'lo', 0, b'\0' * 14)
probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
flags = struct.unpack('16sH14s', fcntl.ioctl(probe, 0x8913, ifreq))[1]
fcntl.ioctl(probe, 0x8914, struct.pack('16sH14s', b'lo', flags | 1, b'\0' * 14))

subprocess.run(['mount', '--bind', os.path.join(work, 'certs'), '/etc/ssl/certs'], check=True)

class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with open(os.path.join(work, 'requests.log'), 'a') as log:
            log.write('%s %s %s %s\n' % (self.command, self.headers.get('Host'), self.path,
                                         '|'.join(self.headers.get_all('Accept') or [])))
        if self.path == '/updates/tindrel/beta.json':
            code, body = 200, open(os.path.join(work, 'manifest.json'), 'rb').read()
        else:
            code, body = 404, b'{}'
        self.send_response(code)
        self.send_header('Content-Type', 'application/json')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass

context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(os.path.join(work, 'server.pem'), os.path.join(work, 'server.key'))

for family, address in ((socket.AF_INET, '127.0.0.1'), (socket.AF_INET6, '::1')):
    class Server(http.server.ThreadingHTTPServer):
        address_family = family
    try:
        server = Server((address, 443), Handler)
    except OSError:
        continue
    server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()

sys.stdout.flush()
sys.exit(subprocess.run([program] + sys.argv[3:], timeout=60).returncode)
)PY";

class UpdateManagerHttpsTest : public ::testing::Test
{
protected:
    // True only if the program started, ended and returned 0. The output is replaced on each call,
    // whatever the result, so that callers can print it after a failure.
    bool run (const juce::StringArray& arguments, juce::String& output)
    {
        const auto result = test::runProgram (arguments);
        output = result.output;
        return result.started && result.finished && result.exitCode == 0;
    }

    const test::TemporaryFolder folder;
};

TEST_F (UpdateManagerHttpsTest, FetchesAndEvaluatesAManifestOverRealHttps)
{
    const auto unshare = test::findProgram ("unshare");
    const auto python = test::findProgram ("python3");
    const auto openssl = test::findProgram ("openssl");

    // The script starts mount by its name, so here it only has to exist and its path is not kept.
    if (unshare.isEmpty() || python.isEmpty() || openssl.isEmpty() || test::findProgram ("mount").isEmpty())
        GTEST_SKIP() << "needs unshare, mount, python3 and openssl";

    juce::String output;

    // A trial run with the same namespace options as the real one below. The tools can be
    // installed and the system can still refuse namespaces. Up to here a missing ability skips the
    // test, while from here on a problem fails it.
    if (! run ({ unshare, "-n", "-m", "--", "true" }, output))
        GTEST_SKIP() << "private network and mount namespaces are not allowed here: " << output;

    const auto work = folder.get();
    // Gives absolute paths, so the programs started below do not depend on the current directory.
    const auto path = [&] (const char* name) { return work.getChildFile (name).getFullPathName(); };

    // The signing step reads these extensions from a file. The subjectAltName entry is what a
    // client compares with the host name, so it must equal the host in the manifest address.
    // CA:FALSE makes this a plain server certificate that cannot issue others.
    ASSERT_TRUE (work.getChildFile ("server.ext").replaceWithText (
        "subjectAltName=DNS:updates.tindrel.localhost\nbasicConstraints=CA:FALSE\n"
        "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n"));

    // The order of the three openssl calls is fixed: the authority signs itself, the server gets a
    // key and a request, then the authority signs that request. With -nodes the keys are stored
    // without a passphrase, so neither openssl nor the Python server stops to ask for one.
    ASSERT_TRUE (run ({ openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", path ("ca.key"), "-out", path ("ca.pem"), "-days", "2", "-subj", "/CN=Tindrel Test Authority",
                        "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign" }, output)) << output;
    ASSERT_TRUE (run ({ openssl, "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", path ("server.key"), "-out", path ("server.csr"), "-subj", "/CN=updates.tindrel.localhost" }, output)) << output;
    // The extensions come from server.ext, because the request was made without them.
    ASSERT_TRUE (run ({ openssl, "x509", "-req", "-in", path ("server.csr"), "-CA", path ("ca.pem"), "-CAkey", path ("ca.key"),
                        "-set_serial", "1", "-days", "2", "-extfile", path ("server.ext"), "-out", path ("server.pem") }, output)) << output;

    const auto certs = work.getChildFile ("certs");
    ASSERT_TRUE (certs.createDirectory().wasOk());
    // The script mounts this folder over /etc/ssl/certs inside its own mount namespace, which
    // hides the system's authorities there and leaves the machine's real folder as it is. The name
    // ca-certificates.crt is that of the bundle file on Debian-like systems.
    ASSERT_TRUE (work.getChildFile ("ca.pem").copyFileTo (certs.getChildFile ("ca-certificates.crt")));
    ASSERT_TRUE (work.getChildFile ("ca.pem").copyFileTo (certs.getChildFile ("tindrel-test-authority.pem")));

    ASSERT_TRUE (work.getChildFile ("manifest.json").replaceWithText (makeServedManifest()));
    ASSERT_TRUE (work.getChildFile ("namespace.py").replaceWithText (namespaceScript));

    // The script takes the work folder and the test program as its first two arguments and passes
    // the remaining ones, filter and flag, on to the program. It ends with the program's exit
    // code, so a failed child test makes this false. Its own limit of 60 seconds on the child
    // keeps a hang from lasting.
    const bool passed = run ({ unshare, "-n", "-m", "--", python, path ("namespace.py"), work.getFullPathName(),
                               test::getTestProgramPath(), childFilter, juce::String (httpsChildFlag) }, output);

    EXPECT_TRUE (passed) << output;
    // Exit code 0 is not enough, since GoogleTest by default also returns 0 when a filter matches
    // no test. The summary line proves that the child test really ran.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;

    // The server logs method, Host header, path and the Accept values joined by a bar. As the
    // expected line ends right after application/json, it also shows that a single Accept value
    // was sent.
    const auto log = work.getChildFile ("requests.log").loadFileAsString();
    EXPECT_TRUE (log.contains ("GET updates.tindrel.localhost /updates/tindrel/beta.json application/json\n")) << log;
    // The handshake has to fail before an HTTP request is sent, so not even a request answered
    // with 404 may appear here.
    EXPECT_EQ (log.contains ("other.tindrel.localhost"), false) << "the request went past a certificate for another name";
}

} // namespace
} // namespace vorn::updates
