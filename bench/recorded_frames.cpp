/*
 * Plays scripted keys to a program and copies the console model at each key read. Everything goes
 * through one shared recorder: RecordFrames resets it, runs the body, and moves the frames out,
 * whether the body returns or End throws ProgramEnded to unwind it.
 */
#include "recorded_frames.h"

#include <string>

#include "frontend.h"

namespace {
class RecordingFrontEnd final : public FrontEnd {
public:
    std::string keys;
    std::size_t next = 0;
    std::vector<Screen> frames;

    KeyInput ReadKey() override
    {
        frames.push_back(TheScreen());
        if (next >= keys.size()) return {KeyInput::EndOfInput, 0};
        auto c = static_cast<std::uint8_t>(keys[next++]);
        // The bytes 0, 75 make one Extended key 75; a 0 that is the last byte goes out as a plain
        // key.
        if (c == 0 && next < keys.size()) return {KeyInput::Extended, static_cast<std::uint8_t>(keys[next++])};
        return {KeyInput::Key, c};
    }
    void ToneOn(int) override {}
    void ToneOff() override {}
    void Pause(int) override {}
    void CheckInterrupts() override {}
    void AwaitDevice(int, int) override {}
    [[noreturn]] void End(int code, std::string_view errorText) override
    {
        frames.push_back(TheScreen());
        throw ProgramEnded{code, std::string(errorText)};
    }
};

RecordingFrontEnd recorder;
}  // namespace

void StartSilentConsole()
{
    ResetScreen();
    // Assigning over the recorder drops old keys, position and frames.
    recorder = RecordingFrontEnd{};
    InstallFrontEnd(&recorder);
}

std::vector<Screen> RecordFrames(std::string_view keys, const std::function<void()>& body)
{
    StartSilentConsole();
    recorder.keys = keys;
    try {
        body();
    } catch (const ProgramEnded&) {
    }
    return std::move(recorder.frames);
}
