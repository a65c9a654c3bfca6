// Depth only: shadow casters seen from the sun.
layout(location = 0) in vec3 aPosition;
layout(location = 3) in float aBone;

uniform mat4 uBones[32];
uniform mat4 uViewProjection;

void main() {
    vec4 world = uBones[int(aBone + 0.5)] * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
}
