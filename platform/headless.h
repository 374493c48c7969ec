// The headless front-end: nothing is shown and nothing is waited for; the movie runs on
// the virtual clock as fast as the host allows.
#pragma once

#include "platform/frontend.h"

class HeadlessFrontend : public Frontend {
public:
    void present(const VideoAdapter& /*video*/, std::uint64_t /*frame*/) override {}
    void waitUntil(Nanos /*deadline*/, KeySink& /*keys*/) override {}
    bool realTime() const override { return false; }
};
