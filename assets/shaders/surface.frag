// Flat-shaded low-poly surfaces: the face normal comes from screen derivatives, so every face is
// one tone. Lighting happens in linear light; colours come in and go out as display colours.
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vShadow;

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
uniform float uShadowBias;   // in shadow-map depth units
uniform sampler2DShadow uShadowMap;

uniform float uFogOn;
uniform vec3 uFogColor;      // linear
uniform vec2 uFogRange;      // start, end in metres

out vec4 fragColor;

// Gamma 2 instead of 2.2: a square and a square root cost far less than pow per pixel, and the
// difference does not show on flat colours.
vec3 ToLinear(vec3 c) { return c * c; }
vec3 ToDisplay(vec3 c) { return sqrt(c); }

float SunVisibility(float ndl) {
    vec3 q = vShadow;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
    // Faces turned away from the sun need more bias (the caster pass adds a slope offset too).
    q.z -= uShadowBias * (1.0 + 3.0 * (1.0 - ndl));
    // One bilinear comparison: a soft edge a texel wide.
    return texture(uShadowMap, q);
}

void main() {
#ifdef TEXTURED
    vec4 base = vColor * uColor * texture(uMainTexture, vUv);
#else
    vec4 base = vColor * uColor;
#endif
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
        if (uShadowOn > 0.5 && ndl > 0.0) sun *= 1.0 - uShadowStrength * (1.0 - SunVisibility(ndl));
        // Sky light from above, bounce light from the ground.
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        color = albedo * (ambient + uSunColor * sun);
        if (uGloss > 0.0) {
            vec3 h = normalize(uSunDirection + normalize(toEye));
            color += uSunColor * (uGloss * pow(max(dot(n, h), 0.0), 24.0) * sun);
        }
    }
    color += uEmission;
    if (uFogOn > 0.5) {
        float f = clamp((length(toEye) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
        color = mix(color, uFogColor, f * (2.0 - f));
    }
    fragColor = vec4(ToDisplay(color), base.a);
}
