#include "platform/Recorder.h"

namespace velmora::platform {

namespace {

Recorder* s_recorder = nullptr;

} // namespace

Recorder::Recorder() {
    Q_ASSERT(s_recorder == nullptr);
    s_recorder = this;
}

Recorder::~Recorder() {
    s_recorder = nullptr;
}

Recorder* Recorder::active() {
    return s_recorder;
}

} // namespace velmora::platform
