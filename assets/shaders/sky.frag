// A vertical gradient (bottom, horizon, top) with a soft sun, in display colours.
in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunSize; // angular radius, radians

out vec4 fragColor;

void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(uHorizon, uTop, pow(clamp(h, 0.0, 1.0), uExponent))
                      : mix(uHorizon, uBottom, clamp(-h * 6.0, 0.0, 1.0));
    if (uSunSize > 0.0) {
        float d = max(dot(dir, uSunDirection), 0.0);
        float disc = smoothstep(cos(uSunSize), cos(uSunSize * 0.7), d);
        float glow = pow(d, 48.0) * 0.35 + pow(d, 6.0) * 0.1;
        c += uSunColor * (disc * 0.8 + glow);
    }
    // A touch of noise hides banding in the gentle gradient.
    float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    fragColor = vec4(c + (n - 0.5) / 255.0, 1.0);
}
