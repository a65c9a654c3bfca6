// Flat-shaded low-poly surfaces: the face normal comes from screen derivatives, so every face is
// one tone. Lighting happens in linear light; colours come in and go out as display colours.
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;

uniform vec4 uColor;
uniform sampler2D uMainTexture;
uniform vec3 uEmission;      // linear
uniform float uGloss;
uniform float uUnlit;

uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;      // linear, times intensity
uniform vec3 uAmbientSky;    // linear
uniform vec3 uAmbientGround; // linear

uniform float uShadowOn;
uniform float uShadowStrength;
uniform float uShadowTexel;  // one shadow-map texel in world metres
uniform mat4 uLightViewProjection;
uniform sampler2DShadow uShadowMap;

uniform float uFogOn;
uniform vec3 uFogColor;      // linear
uniform vec2 uFogRange;      // start, end in metres

out vec4 fragColor;

vec3 ToLinear(vec3 c) { return pow(c, vec3(2.2)); }
vec3 ToDisplay(vec3 c) { return pow(c, vec3(1.0 / 2.2)); }

float SunVisibility(vec3 n, float ndl) {
    // Offsetting along the normal keeps faces from shadowing themselves.
    vec3 p = vWorld + n * uShadowTexel * (1.0 + 2.0 * (1.0 - ndl));
    vec4 s = uLightViewProjection * vec4(p, 1.0);
    vec3 q = s.xyz / s.w * 0.5 + 0.5;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
    // Four bilinear taps: a soft edge about two texels wide.
    float t = 1.0 / float(textureSize(uShadowMap, 0).x);
    float v = texture(uShadowMap, vec3(q.xy + vec2(-0.7, -0.3) * t, q.z));
    v += texture(uShadowMap, vec3(q.xy + vec2(0.3, -0.7) * t, q.z));
    v += texture(uShadowMap, vec3(q.xy + vec2(0.7, 0.3) * t, q.z));
    v += texture(uShadowMap, vec3(q.xy + vec2(-0.3, 0.7) * t, q.z));
    return v * 0.25;
}

void main() {
    vec4 base = vColor * uColor * texture(uMainTexture, vUv);
    vec3 albedo = ToLinear(base.rgb);
    vec3 toEye = uCameraPosition - vWorld;
    vec3 color;
    if (uUnlit > 0.5) {
        color = albedo;
    } else {
        vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
        if (dot(n, toEye) < 0.0) n = -n;
        float ndl = max(dot(n, uSunDirection), 0.0);
        float sun = ndl;
        if (uShadowOn > 0.5 && ndl > 0.0) sun *= 1.0 - uShadowStrength * (1.0 - SunVisibility(n, ndl));
        // Sky light from above, bounce light from the ground.
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 h = normalize(uSunDirection + normalize(toEye));
        float highlight = uGloss * pow(max(dot(n, h), 0.0), 24.0) * sun;
        color = albedo * (ambient + uSunColor * sun) + uSunColor * highlight;
    }
    color += uEmission;
    if (uFogOn > 0.5) {
        float f = clamp((length(toEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f * (2.0 - f));
    }
    fragColor = vec4(ToDisplay(color), base.a);
}
