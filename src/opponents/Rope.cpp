#include "opponents/Rope.h"

#include <algorithm>
#include <string>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

namespace br {

void Rope::Register(TypeBuilder<Rope>& t) {
    t.Field("startPoint", &Rope::startPoint);
    t.Field("endPoint", &Rope::endPoint);
    t.Field("segmentCount", &Rope::segmentCount);
    t.Field("segmentLength", &Rope::segmentLength);
}

glm::vec3 Rope::PointAt(int i, const glm::vec3& from, const glm::vec3& to) const {
    // A rope of no segments would divide by zero; it collapses onto its start point instead.
    float f = segmentCount > 0
                  ? std::clamp(static_cast<float>(i) / static_cast<float>(segmentCount), 0.0f, 1.0f)
                  : 0.0f;
    return from + (to - from) * f;
}

void Rope::Start() {
    // A line authored on the rope's object gives the rope its look; otherwise a plain one is added.
    LineRenderer* lr = gameObject().GetComponent<LineRenderer>();
    if (!lr) lr = gameObject().AddComponent<LineRenderer>();
    lr->SetPositionCount(std::max(segmentCount, 0) + 1);
    lr->startWidth = 0.1f;
    lr->endWidth = 0.1f;
    lineRenderer = lr;

    GameObject* a = startPoint.Get();
    GameObject* b = endPoint.Get();
    glm::vec3 from = a ? a->transform().position() : transform().position();
    glm::vec3 to = b ? b->transform().position() : from;
    Rigidbody* previous = nullptr;
    for (int i = 0; i <= std::max(segmentCount, 0); ++i) {
        GameObject* segment = world().CreateObject("Segment_" + std::to_string(i));
        segment->transform().SetPosition(PointAt(i, from, to));
        if (i > 0) {
            auto* joint = segment->AddComponent<ConfigurableJoint>();
            joint->SetConnectedBody(previous);
            joint->SetAutoConfigureConnectedAnchor(false);
            joint->SetAnchor({0, 0, 0});
            joint->SetConnectedAnchor({0, 0, 0});
            joint->SetLinearLimit(segmentLength);
            joint->SetXMotion(JointMotion::Limited);
            joint->SetYMotion(JointMotion::Limited);
            joint->SetZMotion(JointMotion::Limited);
        }
        // Segment 0 has no joint and so no body, which leaves segment 1 jointed to the world's
        // origin: a simulated chain would hang from there, far from the rope. The bodies are
        // kinematic instead and ride on the drawn line (see Update), so the chain lies where the
        // rope is seen and costs the solver nothing.
        previous = segment->GetComponent<Rigidbody>();
        if (previous) previous->SetIsKinematic(true);
        segments.emplace_back(segment);
    }
}

void Rope::Update() {
    LineRenderer* lr = lineRenderer.Get();
    GameObject* a = startPoint.Get();
    GameObject* b = endPoint.Get();
    if (!lr || !a || !b) return;
    glm::vec3 from = a->transform().position();
    glm::vec3 to = b->transform().position();
    for (int k = 0; k < lr->positionCount(); ++k)
        lr->SetPosition(k, PointAt(k, from, to));
    for (size_t i = 0; i < segments.size(); ++i)
        if (GameObject* s = segments[i].Get())
            s->transform().SetPosition(PointAt(static_cast<int>(i), from, to));
}

} // namespace br
