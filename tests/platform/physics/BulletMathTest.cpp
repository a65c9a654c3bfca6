#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/physics/BulletMathInternal.h"

namespace br::test {
namespace {

// Compose gives btTransform's own product to the bit, whatever the values: turns of every size,
// scales in the basis, tiny and huge numbers, negative zeros.
TEST(BulletMath, ComposeIsBulletsProductToTheBit) {
    const btTransform cases[] = {
        btTransform::getIdentity(),
        btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(1.5f, -2, 0.25f)),
        btTransform(btQuaternion(btVector3(1, 2, 3).normalized(), 2.9f), btVector3(-0.0f, 1e-7f, 3e5f)),
        btTransform(btQuaternion(0.1f, -0.7f, 0.2f, 0.4f), btVector3(7, 7, -7)), // not unit: a scaled basis
        btTransform(btMatrix3x3(-0.0f, 1, 0, -1, -0.0f, 0, 0, 0, 1), btVector3(1e-30f, -1e30f, 0)),
        btTransform(btQuaternion(btVector3(1, 0, 0), 1e-4f), btVector3(0.1f, 0.2f, 0.3f)),
    };
    auto bits = [](const btTransform& t) {
        std::vector<uint32_t> out;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                out.push_back(std::bit_cast<uint32_t>(t.getBasis()[r][c]));
        for (int c = 0; c < 4; ++c)
            out.push_back(std::bit_cast<uint32_t>(t.getOrigin()[c]));
        return out;
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        for (size_t j = 0; j < std::size(cases); ++j)
            EXPECT_EQ(bits(Compose(cases[i], cases[j])), bits(cases[i] * cases[j])) << i << " * " << j;
}

} // namespace
} // namespace br::test
