#pragma once

namespace zelmora {

// ALSA prints its errors on stderr through a handler of its own: a machine without a sound card
// gets eight lines of them when the device is opened, although SDL's open only fails and keeps
// the reason. This holds ALSA's messages back while the device is opened, and lets later ones
// through in ALSA's own form. ALSA is reached only if SDL has loaded it (no link dependency).
class AlsaMessages {
  public:
    // Takes over ALSA's error handler, if ALSA is loaded, and drops its messages from now on.
    static void holdBack();
    // Messages after this are printed as ALSA prints them.
    static void letThrough();
};

}  // namespace zelmora
