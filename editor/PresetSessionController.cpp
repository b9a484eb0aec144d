// The playing sound's preset session: the controller's construction. Loading, the header, A/B and
// patch files are in the PresetSession*.cpp files beside it.
#include "editor/PresetSessionController.h"

#include "editor/BrowserSection.h"
#include "engine/VornProcessor.h"
#include "library/PresetTitle.h"

PresetSessionController::PresetSessionController (VornProcessor& p, juce::Component& windowToUse, OverlayHost& overlays,
                                                  HeaderSection& header, BrowserSection& browser, FooterSection& footer)
    : processor (p),
      window (windowToUse),
      overlayHost (overlays),
      headerSection (header),
      browserSection (browser),
      footerSection (footer),
      session (p.compareStore, [this] { return vorn::browser::readPlayingSound (processor); },
               [this] { return vorn::browser::derivePresetTitle (processor.parameters.state, browserSection.model().entries(),
                                                                 browserSection.model().factoryCount()); })
{
}

PresetSessionController::~PresetSessionController() = default;
