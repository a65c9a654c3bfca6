#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/render/Texture.h"

namespace br {

// The interface's 2D draw list for one frame, in window pixels from the top left. The interface
// fills it during the render step; the renderer draws it over the 3D view in list order.
class UiBatch {
public:
    struct Quad {
        glm::vec2 corners[4]; // top left, top right, bottom right, bottom left
        glm::vec2 uvs[4];     // matching texture coordinates (0..1, v down)
        Color color;          // multiplies the texture (or is the fill when there is none)
        TexturePtr texture;   // null: plain colour
    };
    // Triangles for shapes a quad cannot draw (radial fills); three corners each.
    struct Triangle {
        glm::vec2 corners[3];
        glm::vec2 uvs[3];
        Color color;
        TexturePtr texture;
    };

    void Clear() {
        quads_.clear();
        tris_.clear();
        order_.clear();
    }
    void Add(const Quad& q) {
        order_.push_back({false, quads_.size()});
        quads_.push_back(q);
    }
    void Add(const Triangle& t) {
        order_.push_back({true, tris_.size()});
        tris_.push_back(t);
    }
    // Axis-aligned rectangle helper.
    void AddRect(glm::vec2 topLeft, glm::vec2 size, Color color, TexturePtr texture = nullptr,
                 glm::vec2 uv0 = {0, 0}, glm::vec2 uv1 = {1, 1});

    struct Entry {
        bool triangle;
        size_t index;
    };
    const std::vector<Entry>& order() const { return order_; }
    const std::vector<Quad>& quads() const { return quads_; }
    const std::vector<Triangle>& triangles() const { return tris_; }

private:
    std::vector<Quad> quads_;
    std::vector<Triangle> tris_;
    std::vector<Entry> order_;
};

} // namespace br
