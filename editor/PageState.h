#pragma once

namespace vorn::page
{

/** What a page switch asks the window to do: the parts of the page that show something else now. */
struct PageRefresh
{
    bool layout = false;          // widgets placed and shown anew
    bool background = false;      // the canvas behind them (route numbers, the interaction row's heading)
    bool oscillatorView = false;  // the lower wave view shows another oscillator
    bool closeWaveTools = false;  // the wave workshop and morph builder of the old oscillator close
    bool motionView = false;      // the motion view shows another LFO or the sequencer
    bool envelopeView = false;    // the modulation envelope view shows the other envelope

    bool operator== (const PageRefresh& other) const noexcept
    {
        return layout == other.layout && background == other.background && oscillatorView == other.oscillatorView
            && closeWaveTools == other.closeWaveTools && motionView == other.motionView
            && envelopeView == other.envelopeView;
    }
    bool operator!= (const PageRefresh& other) const noexcept { return ! operator== (other); }
};

/** Which pages of the main page show: the oscillator page of the lower wave view, the LFO page, the
    modulation envelope page, the route page, the interaction row and the spectrum's size. Each change
    is one transition that answers what it requires to refresh; a request for what already shows
    changes nothing. */
class PageState
{
public:
    int oscillatorPage() const noexcept { return oscillator; } // 1 = B, 2-5 = C-F
    int lfoPage() const noexcept { return lfo; }               // 0-2 LFO 1-3, 3 sequencer
    int envelopePage() const noexcept { return envelope; }     // 0 mod envelope 1, 1 envelope 2
    int routePage() const noexcept { return routes; }          // rows 4 x page .. 4 x page + 3
    bool interactionsView() const noexcept { return extraSources; } // false: modulator/carrier row
    bool spectrumExpanded() const noexcept { return spectrumLarge; }

    /** The motion view's layer: -1 to -3 for LFO 1-3, -4 for the sequencer. */
    int motionLayer() const noexcept { return -1 - lfo; }
    /** The first parameter of the envelope the modulation envelope view shows. */
    int modEnvelopeFirstParameter() const noexcept;
    /** The modulation sources of the motion jack and the envelope jack. */
    int motionSource() const noexcept;
    int envelopeSource() const noexcept;

    /** Shows oscillator page `requested` (1-5), or B when it is out of range or not in `activeMask`. */
    PageRefresh showOscillator (int requested, int activeMask) noexcept;
    /** Shows LFO page 0-3, route page 0-2 and envelope page 0-1; out-of-range pages are clamped. */
    PageRefresh showLfo (int page) noexcept;
    PageRefresh showRoutes (int page) noexcept;
    PageRefresh showEnvelope (int page) noexcept;
    PageRefresh toggleInteractions() noexcept;
    PageRefresh expandSpectrum (bool expanded) noexcept;

private:
    int oscillator = 1;
    int lfo = 0;
    int envelope = 0;
    int routes = 0;
    bool extraSources = false;
    bool spectrumLarge = false;
};

} // namespace vorn::page
