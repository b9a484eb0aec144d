/*
 * Turns ALSA's resampling off before asking the default output for its rate range, since with it
 * on the range would include converted rates.
 */
#include "plugin/AlsaOwnRate.h"

#include <alsa/asoundlib.h>

unsigned int alsaDefaultOwnRate()
{
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open (&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0)
        return 0;

    unsigned int lowest = 0, highest = 0;
    snd_pcm_hw_params_t* params = nullptr;
    if (snd_pcm_hw_params_malloc (&params) == 0)
    {
        int direction = 0;
        if (snd_pcm_hw_params_any (pcm, params) >= 0 && snd_pcm_hw_params_set_rate_resample (pcm, params, 0) >= 0
            && snd_pcm_hw_params_get_rate_min (params, &lowest, &direction) >= 0
            && snd_pcm_hw_params_get_rate_max (params, &highest, &direction) >= 0)
        {
        }
        snd_pcm_hw_params_free (params);
    }
    snd_pcm_close (pcm);
    // A range of 48000 to 48000 gives 48000; 44100 to 96000 gives 0.
    return lowest == highest ? lowest : 0;
}
