// One triangle that covers the screen at the far plane, drawn after the opaque world so only
// the uncovered pixels run the gradient.
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;

out vec3 vDirection;

void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    // The view direction interpolates linearly across the screen; it is normalised per pixel.
    vDirection = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
