#pragma once

#include <JuceHeader.h>

#include "editor/OverlayOpening.h"
#include "ui/CloseRequest.h"

#include <array>
#include <functional>
#include <memory>

class DrawingOverlay;
class ModulationWorkshop;
class MorphPanel;
class SettingsOverlay;
class UserSavePanel;
class VornProcessor;
class WaveView;
namespace vorn::browser { struct SavePanelFields; }

/** The overlays over the main page, in one place: which are open, what an opening closes or hides
    first (`planOverlayOpening`), their order (an opened overlay comes to the front), their closing, and
    their keys (Escape closes the overlay the key reached; the undo keys step the workshops' and the
    morph builder's history). The workshops, the morph builder, the settings page, the save panel and
    the file chooser are made and deleted here; the pages whose knobs live on them (filter/effects,
    unison) and the route amount dialog belong to their sections and are adopted. A workshop asks to
    close from inside its own handlers, so it is deleted later, and only if it is still the open one. */
class OverlayHost : private juce::KeyListener,
                    private juce::FocusChangeListener
{
public:
    using Overlay = vorn::page::Overlay;

    /** What the host tells the page about. */
    struct Listener
    {
        virtual ~Listener() = default;
        /** The settings page showed or hid (the header's Settings button follows). */
        virtual void overlaySettingsShown (bool shown) = 0;
        /** The settings page chose an interface size in percent. */
        virtual void overlayInterfaceScaleChosen (int percent) = 0;
        /** The wave workshop opened over `pageView`'s source, or closed (nullptr). */
        virtual void overlayWaveWorkshopShows (WaveView* pageView) = 0;
    };

    OverlayHost (VornProcessor& processor, juce::Component& canvas, Listener& listener);
    ~OverlayHost() override;

    /** Takes on a page another part owns: it is shown and hidden here, and when it can ask to close
        (`closable`), its request and its Escape close it here. */
    void adopt (Overlay overlay, juce::Component& page, ui::CloseRequest* closable = nullptr);
    /** Takes on an overlay another part makes when first shown: `find` answers it, or nullptr. */
    void adopt (Overlay overlay, std::function<juce::Component*()> find);

    /** Opens the wave workshop over `view`'s source (a motion view opens its modulation workshop instead). */
    void openWaveWorkshop (WaveView& view);
    void openModulationWorkshop (int source);
    void openMorphPanel (WaveView& view);
    /** Shows the settings page, or hides it when it is shown. */
    void toggleSettings();
    /** Shows an adopted page: the filter/effects page or the unison page. */
    void showPage (Overlay page);
    /** A new save panel filled with `fields`, in front, with what it may not lie over closed or hidden;
        its Escape and Cancel hide it. The caller wires Save and Export. */
    UserSavePanel& openSavePanel (const vorn::browser::SavePanelFields& fields);
    /** Launches `chooser`, kept alive here until the next one. */
    void launchFileChooser (std::unique_ptr<juce::FileChooser> chooser, int flags,
                            std::function<void (const juce::FileChooser&)> chosen);

    /** Closes (deletes or hides) an overlay now. */
    void close (Overlay overlay);
    /** What a change of the shown oscillator closes: the workshops and the morph builder. */
    void closeWaveTools();

    /** Open (made and not deleted) or, for the pages that stay alive, shown. */
    bool isOpen (Overlay overlay) const;

    DrawingOverlay* waveWorkshop() const noexcept { return drawing.get(); }
    ModulationWorkshop* modulationWorkshop() const noexcept { return workshop.get(); }
    MorphPanel* morphPanel() const noexcept { return morph.get(); }
    SettingsOverlay* settingsPage() const noexcept { return settings.get(); }
    UserSavePanel* savePanel() const noexcept { return save.get(); }

private:
    struct Keys
    {
        juce::Component::SafePointer<juce::Component> component; // gone with a deleted overlay
        std::function<void()> close, undo, redo;
    };

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    /** Keeps the keyboard focus in the overlay in front, which its keys need: a focus given away to
        nowhere (a focused button disabled, a closed menu or dialog) goes back to it. */
    void globalFocusChanged (juce::Component* focused) override;
    /** The open overlay in front of the others that has keys of its own, or nullptr. */
    juce::Component* frontKeyedOverlay() const;

    /** Carries out what `opening` closes, deletes and hides first. */
    void closeForOpening (vorn::page::OverlayOpening opening);
    /** Adds an overlay in front of the page and gives it the keyboard focus when it shows. */
    void showInFront (juce::Component& overlay, juce::Component* focus);
    /** Escape on `overlay` runs `close`; the undo keys run `undo` and `redo` when both are given. */
    void bindKeys (Overlay overlay, juce::Component& component, std::function<void()> close,
                   std::function<void()> undo = {}, std::function<void()> redo = {});
    /** The close asked from inside the overlay's own handler: done later, if it is still the same one. */
    void closeLater (Overlay overlay, juce::Component& component);
    juce::Component* componentOf (Overlay overlay) const;

    VornProcessor& processor;
    juce::Component& canvas;
    Listener& listener;

    std::unique_ptr<DrawingOverlay> drawing;
    std::unique_ptr<ModulationWorkshop> workshop;
    std::unique_ptr<MorphPanel> morph;
    std::unique_ptr<SettingsOverlay> settings;
    std::unique_ptr<UserSavePanel> save;
    std::unique_ptr<juce::FileChooser> chooser;
    std::array<juce::Component*, (size_t) vorn::page::overlayCount> adopted {};
    std::array<std::function<juce::Component*()>, (size_t) vorn::page::overlayCount> adoptedLater {};
    std::array<Keys, (size_t) vorn::page::overlayCount> keys {};

    JUCE_DECLARE_WEAK_REFERENCEABLE (OverlayHost)
    JUCE_DECLARE_NON_COPYABLE (OverlayHost)
};
