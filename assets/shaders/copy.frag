// A picture copied onto another: sampled (filtered when stretched), or texel for texel when the
// sizes match.
in vec2 vUv;

uniform sampler2D uSource;
uniform float uExact;

out vec4 fragColor;

void main() {
    if (uExact > 0.5)
        fragColor = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0);
    else
        fragColor = texture(uSource, vUv);
}
