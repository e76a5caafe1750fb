// The two pre-transformed vertex layouts (0x1C4: 32 bytes, 0x2C4: 40 bytes) as OpenGL vertex
// arrays, and the matching shader inputs. Platform-internal: included by the OpenGL code only.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

namespace plat::gpu {

// Shader inputs of both layouts (the vertex shaders put their version line before this).
inline const char* kGlVertexInputs = R"(
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec4 aSpecular;
layout(location = 3) in vec2 aUv0;
layout(location = 4) in vec2 aUv1;
uniform vec2 uScreen;
)";

// Makes vao[0] (one coordinate pair, read for both stages) and vao[1] (two pairs) on `vbo`,
// each with its own index buffer in ebo (null: none).
inline void MakeVertexLayouts(GLuint vbo, GLuint vao[2], GLuint* ebo) {
  glGenVertexArrays(2, vao);
  for (int i = 0; i < 2; ++i) {
    glBindVertexArray(vao[i]);
    if (ebo) {
      glGenBuffers(1, &ebo[i]);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo[i]);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    GLsizei stride = i == 0 ? 32 : 40;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)16);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)20);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)24);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, (void*)(intptr_t)(i == 0 ? 24 : 32));
  }
}

}  // namespace plat::gpu
