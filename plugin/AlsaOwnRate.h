#pragma once

/** The one sample rate ALSA's default output takes without resampling (a plug-in in front of a sound
    server or of dmix runs at that server's rate), or 0 when it takes several (a sound card) or cannot
    be asked. Opens the default output for a moment, without blocking. */
unsigned int alsaDefaultOwnRate();
