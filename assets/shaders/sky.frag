// A vertical gradient (bottom, horizon, top) with a soft sun, in display colours.
in vec3 vDirection;

uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec2 uSunDisc; // cosines of the disc's outer and inner edge; x > 1: no sun

out vec4 fragColor;

void main() {
    vec3 dir = normalize(vDirection);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(h, uExponent)) : mix(uHorizon, uBottom, clamp(-h * 6.0, 0.0, 1.0));
    if (uSunDisc.x <= 1.0) {
        float d = max(dot(dir, uSunDirection), 0.0);
        float d2 = d * d, d4 = d2 * d2, d16 = d4 * d4 * d4 * d4;
        float glow = d16 * d16 * d16 * 0.35 + d4 * d2 * 0.1;
        c += uSunColor * (smoothstep(uSunDisc.x, uSunDisc.y, d) * 0.8 + glow);
    }
    // Interleaved gradient noise: a touch of dither hides banding in the gentle gradient.
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    fragColor = vec4(c + (n - 0.5) / 255.0, 1.0);
}
