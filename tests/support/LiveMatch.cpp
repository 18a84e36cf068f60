/*
 * Starts a match through the start-up component and counts the frames it runs. The content
 * changes, the seed and the component's settings must all be in place before the constructor's
 * Step, because that first frame starts the match from them.
 */
#include "support/LiveMatch.h"

#include <cmath>

namespace VellmoorApp::Rts::Testing {

LiveMatch::LiveMatch(const Options& options) {
    if (options.tweak) {
        options.tweak(defs);
    }
    scene.GetRandom().Seed(options.seed);
    bootstrap = scene.CreateObject("Bootstrap")->AddComponent<GameBootstrap>();
    bootstrap->config = defs.Config;
    bootstrap->createUi = options.createUi;
    Step();
}

void LiveMatch::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        scene.Step(FrameTime);
        ++_frames;
    }
}

int LiveMatch::Frames(float seconds) {
    // Rounding keeps a product just under a whole number from losing a frame; 0.5 s gives 30.
    return static_cast<int>(std::lround(seconds * static_cast<float>(FramesPerSecond)));
}

std::vector<Host::Ref<ResourceNode>> LiveMatch::Nodes(ResourceType type) const {
    std::vector<Host::Ref<ResourceNode>> out;
    for (const Host::Ref<ResourceNode>& node : Registered<ResourceNode>()) {
        if (node->Type() == type) {
            out.push_back(node);
        }
    }
    return out;
}

}  // namespace VellmoorApp::Rts::Testing
