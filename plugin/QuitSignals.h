#pragma once

#include <thread>

/** SIGINT and SIGTERM end the standalone program within a second, whatever it is doing. The first
    signal asks the application to quit the way its close button does (the sound and the settings are
    saved); when the process is still running quitGraceMs later (the message thread is stuck), or at a
    second signal, it exits at once with status 128 + the signal. One per process, made on the message
    thread once JUCE is running and destroyed at the end of the application's shutdown. */
class QuitSignals
{
public:
    static constexpr int quitGraceMs = 900;

    QuitSignals();
    ~QuitSignals();

    QuitSignals (const QuitSignals&) = delete;
    QuitSignals& operator= (const QuitSignals&) = delete;

private:
    void watch();

    int pipeEnds[2] = { -1, -1 };
    std::thread watcher;
};
