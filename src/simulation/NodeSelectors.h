// The authored selectors, placed on a node's object. The agent manager turns
// each kind into its logic selector (fixed, random, least occupied) with the
// authored settings; a node object without one becomes a sink.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "simulation/Node.h"

namespace PassengerOrvellan::Nodes {

class Node::NodeSelectorBase : public engine::Component {
public:
    std::string_view typeName() const override { return "NodeSelectorBase"; }
};

}  // namespace PassengerOrvellan::Nodes

namespace PassengerOrvellan::NodeSelectors {

class FixedNodeSelector : public engine::Cloneable<FixedNodeSelector, Nodes::Node::NodeSelectorBase> {
public:
    float timeToWait = 0.0f;
    std::string_view typeName() const override { return "FixedNodeSelector"; }
};

class RandomNodeSelector : public engine::Cloneable<RandomNodeSelector, Nodes::Node::NodeSelectorBase> {
public:
    float maxTimeToWait = 0.0f;
    std::string_view typeName() const override { return "RandomNodeSelector"; }
};

class MinimunTargetedAgentsNodeSelectorBase : public Nodes::Node::NodeSelectorBase {
public:
    std::string_view typeName() const override { return "MinimunTargetedAgentsNodeSelectorBase"; }
};

class MinimunTargetedAgentsNodeSelector
    : public engine::Cloneable<MinimunTargetedAgentsNodeSelector, MinimunTargetedAgentsNodeSelectorBase> {
public:
    std::string_view typeName() const override { return "MinimunTargetedAgentsNodeSelector"; }
};

}  // namespace PassengerOrvellan::NodeSelectors
