/*
 * Opens, stacks and closes the panels that lie over the canvas. An opening first lets
 * `closeForOpening` clear what may not stay, then makes or reuses its panel, wires the close
 * request and keys, and brings it to the front. The `keys` table is shared: `keyPressed` finds the
 * actions for a key there, and `globalFocusChanged` uses it to decide which panel should hold the
 * focus. Panels that are deleted on closing go through `closeLater` when they ask for it
 * themselves, while panels that merely hide can be closed at once.
 */
#include "editor/OverlayHost.h"

#include "editor/PageLayout.h"
#include "editor/SettingsOverlay.h"
#include "library/SavePanelFields.h"
#include "library/UserSavePanel.h"
#include "ui/OverlayKeys.h"
#include "workshops/DrawingOverlay.h"
#include "workshops/ModulationSources.h"
#include "workshops/ModulationWorkshop.h"
#include "workshops/MorphPanel.h"
#include "workshops/WaveView.h"

using vorn::page::OverlayAction;
using vorn::page::OverlayOpening;

OverlayHost::OverlayHost (VornProcessor& p, juce::Component& c, Listener& l)
    : processor (p), canvas (c), listener (l)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

// The listeners come off before any overlay is deleted, so neither focus changes nor keys reach a
// host being torn down. Adopted pages are not deleted here and would otherwise keep a pointer to
// this host. Overlays deleted earlier have left a null pointer in `keys` and are skipped.
OverlayHost::~OverlayHost()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    for (const auto& k : keys)
        if (k.component != nullptr)
            k.component->removeKeyListener (this);
    save.reset();
    settings.reset();
    morph.reset();
    workshop.reset();
    drawing.reset();
    chooser.reset();
}

// Stores a plain pointer, so the page must outlive its use here. Without `closable` the page gets
// no key binding, and `frontKeyedOverlay` then passes it over.
void OverlayHost::adopt (Overlay overlay, juce::Component& page, ui::CloseRequest* closable)
{
    adopted[(size_t) overlay] = &page;
    if (closable == nullptr)
        return;
    closable->setOnClose ([this, overlay] { close (overlay); });
    bindKeys (overlay, page, [closable] { closable->requestClose(); });
}

void OverlayHost::adopt (Overlay overlay, std::function<juce::Component*()> find)
{
    adoptedLater[(size_t) overlay] = std::move (find);
}

juce::Component* OverlayHost::componentOf (Overlay overlay) const
{
    switch (overlay)
    {
        case Overlay::modulationWorkshop: return workshop.get();
        case Overlay::waveWorkshop:       return drawing.get();
        case Overlay::morphBuilder:       return morph.get();
        case Overlay::settingsPage:       return settings.get();
        case Overlay::savePanel:          return save.get();
        case Overlay::unisonPage:
        case Overlay::routeAmountPanel:
        case Overlay::filterFxPage:
            // A finder wins over a directly adopted page and is asked on each call, since its
            // overlay may not exist yet.
            if (const auto& find = adoptedLater[(size_t) overlay])
                return find();
            return adopted[(size_t) overlay];
        case Overlay::fileChooser:
        case Overlay::count:              break;
    }
    return nullptr;
}

// Deleted-on-close overlays count as open while they exist. The others stay alive when hidden, so
// their own visible flag decides.
bool OverlayHost::isOpen (Overlay overlay) const
{
    switch (overlay)
    {
        case Overlay::modulationWorkshop:
        case Overlay::waveWorkshop:
        case Overlay::morphBuilder:       return componentOf (overlay) != nullptr;
        case Overlay::fileChooser:        return chooser != nullptr;
        case Overlay::settingsPage:
        case Overlay::unisonPage:
        case Overlay::savePanel:
        case Overlay::routeAmountPanel:
        case Overlay::filterFxPage:
        {
            const auto* c = componentOf (overlay);
            return c != nullptr && c->isVisible();
        }
        case Overlay::count:              break;
    }
    return false;
}

void OverlayHost::close (Overlay overlay)
{
    switch (overlay)
    {
        case Overlay::modulationWorkshop:
            workshop.reset();
            return;
        case Overlay::morphBuilder:
            morph.reset();
            return;
        case Overlay::waveWorkshop:
            // Returning early keeps the listener from hearing of a closing when no wave workshop
            // was open.
            if (drawing == nullptr)
                return;
            drawing.reset();
            listener.overlayWaveWorkshopShows (nullptr);
            return;
        case Overlay::settingsPage:
            // `toggleSettings` also tells the listener. The check is needed because toggling a
            // hidden page would open it.
            if (isOpen (Overlay::settingsPage))
                toggleSettings();
            return;
        case Overlay::fileChooser:
            chooser.reset();
            return;
        case Overlay::unisonPage:
        case Overlay::savePanel:
        case Overlay::routeAmountPanel:
        case Overlay::filterFxPage:
            if (auto* c = componentOf (overlay))
                c->setVisible (false);
            return;
        case Overlay::count:
            break;
    }
}

void OverlayHost::closeWaveTools()
{
    close (Overlay::modulationWorkshop);
    close (Overlay::waveWorkshop);
    close (Overlay::morphBuilder);
}

// By the time the message runs, the host or the panel may be gone, or another panel may have taken
// its place. Both are held weakly, and the panel must still be the current one for `overlay`. Two
// requests from one panel therefore close it once: the second finds a null pointer.
void OverlayHost::closeLater (Overlay overlay, juce::Component& component)
{
    juce::WeakReference<OverlayHost> host (this);
    juce::Component::SafePointer<juce::Component> safe (&component);
    juce::MessageManager::callAsync ([host, safe, overlay]
    {
        if (auto* h = host.get(); h != nullptr && safe != nullptr && h->componentOf (overlay) == safe.getComponent())
            h->close (overlay);
    });
}

void OverlayHost::closeForOpening (OverlayOpening opening)
{
    // The state of every overlay is recorded before anything closes, so the plan rests on one
    // consistent picture. Creating, showing and keeping are left to the opening method.
    vorn::page::OpenOverlays open;
    for (int o = 0; o < vorn::page::overlayCount; ++o)
        open.open[(size_t) o] = isOpen ((Overlay) o);
    const auto plan = vorn::page::planOverlayOpening (opening, open);

    // The workshops and the morph builder go (an opened one is made again by its opening); the pages
    // that stay alive hide.
    for (auto o : { Overlay::waveWorkshop, Overlay::modulationWorkshop, Overlay::morphBuilder })
        if (plan[(size_t) o] == OverlayAction::remove || plan[(size_t) o] == OverlayAction::replace)
            close (o);
    for (int o = 0; o < vorn::page::overlayCount; ++o)
        if (plan[(size_t) o] == OverlayAction::hide)
            if (auto* c = componentOf ((Overlay) o))
                c->setVisible (false);
}

// The overlay is added and sized before it asks for focus, as a component can take the keyboard
// only while it is on screen. `focus` may be a child, such as a text field, and takes over from
// the overlay itself.
void OverlayHost::showInFront (juce::Component& overlay, juce::Component* focus)
{
    canvas.addAndMakeVisible (overlay);
    overlay.setBounds (0, 0, vorn::page::canvasWidth, vorn::page::canvasHeight);
    overlay.toFront (true);
    if (focus != nullptr && overlay.isShowing())
        focus->grabKeyboardFocus();
}

void OverlayHost::bindKeys (Overlay overlay, juce::Component& component, std::function<void()> closing,
                            std::function<void()> undo, std::function<void()> redo)
{
    auto& k = keys[(size_t) overlay];
    // A slot serves one component at a time, so a former one that still exists stops sending its
    // keys here.
    if (k.component != nullptr && k.component != &component)
        k.component->removeKeyListener (this);
    k = { juce::Component::SafePointer<juce::Component> (&component), std::move (closing), std::move (undo), std::move (redo) };
    component.addKeyListener (this);
}

bool OverlayHost::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    for (const auto& k : keys)
        if (origin != nullptr && k.component == origin)
        {
            // Copies: closing may replace the binding.
            const auto closing = k.close, undo = k.undo, redo = k.redo;
            return ui::handleOverlayKey (key, closing, undo, redo);
        }
    return false;
}

juce::Component* OverlayHost::frontKeyedOverlay() const
{
    // Later children are drawn over earlier ones, so counting down meets the front one first. Only
    // direct children of the canvas are considered.
    for (int i = canvas.getNumChildComponents(); --i >= 0;)
    {
        auto* child = canvas.getChildComponent (i);
        if (! child->isVisible())
            continue;
        for (const auto& k : keys)
            if (k.component == child)
                return child;
    }
    return nullptr;
}

void OverlayHost::globalFocusChanged (juce::Component* focused)
{
    auto* front = frontKeyedOverlay();
    if (front == nullptr || ! front->isShowing() || front->hasKeyboardFocus (true))
        return;
    // Lost: given away to nowhere (a focused button disabled), to the window (which takes it when it is
    // active again after a menu or a dialog) or to a control of the page the overlay lies over. A focus
    // in another window (a menu, a dialog, another program) stays there.
    const bool coversPage = front->getBounds().contains (canvas.getLocalBounds());
    const bool lost = focused == nullptr || focused->isParentOf (front) || (coversPage && canvas.isParentOf (focused));
    if (! lost)
        return;
    // Focus is pulled back only while this window has it, so the host does not take the keyboard
    // from another window.
    if (auto* peer = front->getPeer(); peer != nullptr && peer->isFocused())
        front->grabKeyboardFocus();
}

void OverlayHost::openWaveWorkshop (WaveView& view)
{
    if (view.isMotionLayer())
    {
        openModulationWorkshop (motionLayerSource (view.layer()));
        return;
    }
    closeForOpening (OverlayOpening::waveWorkshop);
    // The plan keeps a wave workshop that is already open, so a second request leaves it as it is,
    // still on the view it was opened with.
    if (drawing != nullptr)
        return;
    drawing = std::make_unique<DrawingOverlay> (view);
    listener.overlayWaveWorkshopShows (&view);
    auto& overlay = *drawing;
    // Passes the very panel that asked, which lets `closeLater` tell it from a later one.
    overlay.setOnClose ([this, &overlay] { closeLater (Overlay::waveWorkshop, overlay); });
    bindKeys (Overlay::waveWorkshop, overlay, [&overlay] { overlay.requestClose(); }, [&overlay] { overlay.undo(); },
              [&overlay] { overlay.redo(); });
    showInFront (overlay, &overlay);
}

void OverlayHost::openModulationWorkshop (int source)
{
    // An open modulation workshop is deleted here, before the new one is constructed; assignment
    // alone would build the new one while the old still existed.
    closeForOpening (OverlayOpening::modulationWorkshop);
    workshop = std::make_unique<ModulationWorkshop> (processor, source);
    auto& w = *workshop;
    w.setOnClose ([this, &w] { closeLater (Overlay::modulationWorkshop, w); });
    // Escape ends the edit in progress first, as Done does.
    bindKeys (Overlay::modulationWorkshop, w, [&w] { w.close(); }, [&w] { w.undo(); }, [&w] { w.redo(); });
    showInFront (w, &w);
}

void OverlayHost::openMorphPanel (WaveView& view)
{
    closeForOpening (OverlayOpening::morphBuilder);
    morph = std::make_unique<MorphPanel> (view);
    auto& panel = *morph;
    panel.setOnClose ([this, &panel] { closeLater (Overlay::morphBuilder, panel); });
    bindKeys (Overlay::morphBuilder, panel, [&panel] { panel.requestClose(); }, [&panel] { panel.undo(); },
              [&panel] { panel.redo(); });
    showInFront (panel, &panel);
}

void OverlayHost::toggleSettings()
{
    // Must be read first, because `closeForOpening` hides a page that is shown. In that case the
    // hiding is already done and only the listener remains to be told.
    const bool closing = isOpen (Overlay::settingsPage);
    closeForOpening (OverlayOpening::settingsButton);
    if (closing)
    {
        listener.overlaySettingsShown (false);
        return;
    }
    // The page is made on first use and then kept, so its callbacks and keys are bound once.
    if (settings == nullptr)
    {
        settings = std::make_unique<SettingsOverlay> (processor);
        auto& page = *settings;
        // Closing hides this page without deleting it, so it can run directly inside the page's
        // own handler.
        page.setOnClose ([this] { toggleSettings(); });
        page.setOnInterfaceScale ([this] (int percent) { listener.overlayInterfaceScaleChosen (percent); });
        bindKeys (Overlay::settingsPage, page, [&page] { page.requestClose(); });
        canvas.addChildComponent (*settings);
    }
    // The page outlives its closing, so it is refreshed at each opening, before it becomes
    // visible.
    settings->refresh();
    settings->setBounds (0, 0, vorn::page::canvasWidth, vorn::page::canvasHeight);
    settings->setVisible (true);
    settings->toFront (true);
    listener.overlaySettingsShown (true);
    if (settings->isShowing())
        settings->grabKeyboardFocus();
}

// Does nothing for a page not yet adopted or for any overlay other than these two.
void OverlayHost::showPage (Overlay page)
{
    auto* c = componentOf (page);
    if (c == nullptr || (page != Overlay::filterFxPage && page != Overlay::unisonPage))
        return;
    // The filter and effects page stays shown beneath the unison page: it shows again when the unison
    // page closes.
    closeForOpening (page == Overlay::filterFxPage ? OverlayOpening::filterFxPage : OverlayOpening::unisonPage);
    c->setVisible (true);
    c->toFront (true);
    if (page == Overlay::unisonPage && c->isShowing())
        c->grabKeyboardFocus();
}

UserSavePanel& OverlayHost::openSavePanel (const vorn::browser::SavePanelFields& fields)
{
    closeForOpening (OverlayOpening::savePanel);
    // Replaces the previous panel, which was at most hidden until now. The returned reference is
    // good until the next call or the end of the host.
    save = std::make_unique<UserSavePanel>();
    auto& panel = *save;
    panel.fill (fields);
    panel.setOnClose ([this] { close (Overlay::savePanel); });
    bindKeys (Overlay::savePanel, panel, [&panel] { panel.requestClose(); });
    showInFront (panel, &panel.nameEditor());
    return panel;
}

void OverlayHost::launchFileChooser (std::unique_ptr<juce::FileChooser> newChooser, int flags,
                                     std::function<void (const juce::FileChooser&)> chosen)
{
    // `launchAsync` returns before the user has picked, so the chooser is held in a member; a
    // local one would be destroyed while its dialog was open.
    chooser = std::move (newChooser);
    chooser->launchAsync (flags, std::move (chosen));
}
