// Models, particles, lines and trails. Each vertex hangs on one bone (plain models: one bone
// for the whole model; CPU-made geometry: an identity bone).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aBone;

uniform mat4 uBones[32];
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec4 uTextureTransform; // xy scale, zw offset

out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec3 vShadow; // position in the shadow map (0..1 on every axis inside it)

void main() {
    vec4 world = uBones[int(aBone + 0.5)] * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv * uTextureTransform.xy + uTextureTransform.zw;
    vColor = aColor;
    vec4 s = uLightViewProjection * world;
    vShadow = s.xyz / s.w * 0.5 + 0.5;
    gl_Position = uViewProjection * world;
}
