#pragma once
// SetRenderQueue: before its first frame, overrides the drawing order of its renderer's shared
// materials: the main one gets `queue`, then material i gets queues[i] for as many as both have
// (material 0 is the main one, so a non-empty `queues` wins over `queue`). Nothing happens without
// a renderer, without a shared material, or when `queues` was never set. Shared materials change
// for every object that uses them, and the change outlasts this object.

#include "platform/core/Component.h"

#include <vector>

namespace hunt {

class SetRenderQueue : public Component {
public:
    int queue = 1;

    std::vector<int> queues() const { return m_queues; }
    void setQueues(std::vector<int> queues);
    bool queuesSet() const { return m_queuesSet; }

    void start() override;

private:
    std::vector<int> m_queues;
    bool m_queuesSet = false;
};

}  // namespace hunt
