// A small JACK client for the standalone program's JACK test: records the named output ports of
// another client and reports the pitch and level of what it heard.
//   jack_recorder CLIENT SECONDS   connects CLIENT:out_1 and CLIENT:out_2 to its own two inputs,
//                                  records SECONDS of audio and prints
//                                  "rate R frequency F cents C note N rms_db L peak_db P"
//                                  (F by the strongest harmonic comb over 40-4000 Hz: the median of
//                                  its quarter-second stretches, so that a block lost on a busy machine
//                                  spoils one stretch only; C its distance from the nearest
//                                  equal-tempered note N as a MIDI number, A4 = 440 Hz)
// It exits 1 when the ports are not there or nothing came, 2 on bad arguments.
#include <jack/jack.h>

#include "tests/RadixTwoFft.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct Recording
{
    jack_port_t* ports[2] {};
    std::vector<float> left, right;
    std::atomic<size_t> written { 0 };
};

int process (jack_nframes_t frames, void* arg)
{
    auto& r = *static_cast<Recording*> (arg);
    const auto* a = static_cast<const float*> (jack_port_get_buffer (r.ports[0], frames));
    const auto* b = static_cast<const float*> (jack_port_get_buffer (r.ports[1], frames));
    size_t at = r.written.load();
    for (jack_nframes_t i = 0; i < frames && at < r.left.size(); ++i, ++at)
    {
        r.left[at] = a[i];
        r.right[at] = b[i];
    }
    r.written.store (at);
    return 0;
}

using testfft::fft;

/** The fundamental: the bin whose first five harmonics carry the most magnitude, refined by the
    parabola through the strongest harmonic's neighbours and divided back. */
double findFundamental (const std::vector<float>& signal, double rate)
{
    size_t n = 1;
    while (n < signal.size() * 4)
        n <<= 1;
    std::vector<std::complex<double>> x (n);
    for (size_t i = 0; i < signal.size(); ++i)
    {
        const double window = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) (signal.size() - 1));
        x[i] = signal[i] * window;
    }
    fft (x);
    std::vector<double> mag (n / 2);
    for (size_t i = 0; i < n / 2; ++i)
        mag[i] = std::abs (x[i]);

    const double binHz = rate / (double) n;
    size_t best = 0;
    double bestScore = 0.0;
    for (size_t bin = (size_t) (40.0 / binHz); bin < (size_t) (4000.0 / binHz); ++bin)
    {
        double score = 0.0;
        for (size_t h = 1; h <= 5 && bin * h + 1 < mag.size(); ++h)
            score += mag[bin * h] / (double) h;
        if (score > bestScore)
        {
            bestScore = score;
            best = bin;
        }
    }
    // Refine on the strongest of the candidate's harmonics.
    size_t peak = best;
    int peakHarmonic = 1;
    for (int h = 1; h <= 5 && best * (size_t) h + 1 < mag.size(); ++h)
        for (size_t b = best * (size_t) h - 2; b <= best * (size_t) h + 2; ++b)
            if (mag[b] > mag[peak])
            {
                peak = b;
                peakHarmonic = h;
            }
    const double a = mag[peak - 1], b = mag[peak], c = mag[peak + 1];
    const double offset = 0.5 * (a - c) / (a - 2.0 * b + c);
    return ((double) peak + offset) * binHz / (double) peakHarmonic;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string client = argv[1];
    double seconds = 0.0;
    std::from_chars (argv[2], argv[2] + std::strlen (argv[2]), seconds);
    if (! (seconds > 0.0 && seconds <= 30.0))
        return 2;

    jack_status_t status {};
    jack_client_t* jack = jack_client_open ("tindrel_recorder", JackNoStartServer, &status);
    if (jack == nullptr)
    {
        std::printf ("no JACK server\n");
        return 1;
    }
    Recording r;
    const double rate = jack_get_sample_rate (jack);
    r.left.assign ((size_t) (seconds * rate), 0.0f);
    r.right.assign (r.left.size(), 0.0f);
    r.ports[0] = jack_port_register (jack, "in_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    r.ports[1] = jack_port_register (jack, "in_2", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback (jack, process, &r);
    if (r.ports[0] == nullptr || r.ports[1] == nullptr || jack_activate (jack) != 0)
        return 1;
    if (jack_connect (jack, (client + ":out_1").c_str(), "tindrel_recorder:in_1") != 0
        || jack_connect (jack, (client + ":out_2").c_str(), "tindrel_recorder:in_2") != 0)
    {
        std::printf ("cannot connect to %s:out_1 and out_2\n", client.c_str());
        jack_client_close (jack);
        return 1;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds + 5.0);
    while (r.written.load() < r.left.size() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    jack_client_close (jack);
    if (r.written.load() < r.left.size())
    {
        std::printf ("recorded only %zu of %zu frames\n", r.written.load(), r.left.size());
        return 1;
    }

    std::vector<float> mono (r.left.size());
    double sum = 0.0, peak = 0.0;
    for (size_t i = 0; i < mono.size(); ++i)
    {
        mono[i] = 0.5f * (r.left[i] + r.right[i]);
        sum += (double) r.left[i] * r.left[i] + (double) r.right[i] * r.right[i];
        peak = std::max ({ peak, (double) std::abs (r.left[i]), (double) std::abs (r.right[i]) });
    }
    const double rms = std::sqrt (sum / (2.0 * (double) mono.size()));
    const double toDb = 20.0 / std::log (10.0);
    const double rmsDb = rms > 0.0 ? toDb * std::log (rms) : -999.0;
    const double peakDb = peak > 0.0 ? toDb * std::log (peak) : -999.0;
    std::vector<double> stretches;
    const auto stretch = (size_t) (rate / 4.0);
    for (size_t start = 0; rms > 0.0 && start + stretch <= mono.size(); start += stretch)
        stretches.push_back (findFundamental ({ mono.begin() + (long) start, mono.begin() + (long) (start + stretch) }, rate));
    std::sort (stretches.begin(), stretches.end());
    const size_t count = stretches.size();
    const double frequency = count == 0 ? 0.0 : count % 2 == 1 ? stretches[count / 2]
                                                               : 0.5 * (stretches[count / 2 - 1] + stretches[count / 2]);
    const double noteNumber = frequency > 0.0 ? 69.0 + 12.0 * std::log2 (frequency / 440.0) : 0.0;
    const long note = std::lround (noteNumber);
    const double cents = 100.0 * (noteNumber - (double) note);
    std::printf ("rate %.0f frequency %.3f cents %.2f note %ld rms_db %.1f peak_db %.1f\n", rate, frequency, cents, note,
                 rmsDb, peakDb);
    return 0;
}
