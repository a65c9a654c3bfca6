// A picture copied onto another: filtered when stretched, texel for texel (a nearest sampler)
// when the sizes match. Kept to one plain texture read, which the software rasteriser runs on
// its fast path for 2D copies.
in vec2 vUv;

uniform sampler2D uSource;

out vec4 fragColor;

void main() { fragColor = texture(uSource, vUv); }
