#pragma once

#include <JuceHeader.h>

/** The footer's on-screen keyboard: JUCE's keyboard component, drawn and played as JUCE's, without its
    polling. JUCE's keyboard looks at its key state 20 times a second for keys that went down or up;
    this one repaints a key when the state tells it, so a keyboard that nobody plays costs nothing. The
    state is played and updated on the message thread only (the host's notes reach it through the
    processor's keyboard link on the editor's tick). */
class OnScreenKeyboard : public juce::MidiKeyboardComponent
{
public:
    explicit OnScreenKeyboard (juce::MidiKeyboardState& keys);
    ~OnScreenKeyboard() override;

private:
    struct KeyRepaint final : juce::MidiKeyboardState::Listener
    {
        explicit KeyRepaint (OnScreenKeyboard& k) : keyboard (k) {}
        void handleNoteOn (juce::MidiKeyboardState*, int, int note, float) override { keyboard.repaintKey (note); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int note, float) override { keyboard.repaintKey (note); }
        OnScreenKeyboard& keyboard;
    };

    void repaintKey (int note);

    juce::MidiKeyboardState& keyState;
    KeyRepaint keyRepaint { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnScreenKeyboard)
};
