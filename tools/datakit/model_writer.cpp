// The key track, model action text and model writers.
#include "datakit/model_writer.h"

#include <cstdio>

#include "datakit/byte_sink.h"

namespace datakit {

// A given count changes only the leading number: 3 keys with count 5 write 5 and then the 3 keys.
std::vector<uint8_t> ModelWriter::PosTrack(const std::vector<PosKeyDesc>& keys, int32_t count) {
  ByteSink out;
  out.I32(count == -1 ? int32_t(keys.size()) : count);
  for (const PosKeyDesc& k : keys) {
    out.I32(k.frame);
    out.F32(k.x);
    out.F32(k.y);
    out.F32(k.z);
  }
  return std::move(out.bytes());
}

std::vector<uint8_t> ModelWriter::RotTrack(const std::vector<RotKeyDesc>& keys, int32_t count) {
  ByteSink out;
  out.I32(count == -1 ? int32_t(keys.size()) : count);
  for (const RotKeyDesc& k : keys) {
    out.I32(k.frame);
    out.F32(k.x);
    out.F32(k.y);
    out.F32(k.z);
    out.F32(k.w);
  }
  return std::move(out.bytes());
}

// A name line applies to the action lines after it, up to the next name, so the group order
// matters.
std::string ModelWriter::Rma(const RmaDesc& d) {
  std::string text = "// model actions\r\n";
  char line[256];
  for (const RmaDesc::Group& g : d.groups) {
    text += "#rsxname \"" + g.rsxName + "\"\r\n";
    for (const RmaActionDesc& a : g.actions) {
      // Only the four numbers go through the fixed buffer, which they cannot fill. Names and extra
      // values have no length limit and are appended to the string directly.
      std::snprintf(line, sizeof line, "#action %d %d %d %d", a.number, a.a, a.b, a.c);
      text += line;
      for (int32_t v : a.extra) text += " " + std::to_string(v);
      text += "\r\n";
    }
  }
  std::snprintf(line, sizeof line,
                "#interiorzoom %g\r\n#shadowzoom %g\r\n#interioroffsetx %d\r\n"
                "#interioroffsety %d\r\n#interiorframes %d %d\r\n",
                double(d.interiorZoom), double(d.shadowZoom), d.interiorOffsetX, d.interiorOffsetY,
                d.interiorFrames[0], d.interiorFrames[1]);
  return text + line;
}

namespace {

// Tests whether a count was given, not its value, so a given 0 is written as 0 even when the list
// has entries.
int32_t CountOr(const std::optional<int32_t>& given, size_t actual) {
  return given ? *given : int32_t(actual);
}

void Vector(ByteSink& out, const Vec3& v) {
  for (float f : v) out.F32(f);
}

void Append(ByteSink& out, const std::vector<uint8_t>& bytes) {
  out.Bytes(bytes.data(), bytes.size());
}

void Face(ByteSink& out, const RsmFaceDesc& f, bool withGroup) {
  for (uint16_t v : f.v) out.U16(v);
  for (uint16_t t : f.t) out.U16(t);
  out.U16(f.slot);
  // Fills the eight 16-bit values up to 16 bytes. With the two 32-bit values after it a face takes
  // 24 bytes, or 20 without the group.
  out.U16(0);
  out.I32(f.twoSided);
  if (withGroup) out.I32(f.group);
}

}  // namespace

std::vector<uint8_t> ModelWriter::Rsm(const RsmDesc& d) {
  // Any other major version counts as newer than every 1.x, so 2.1 passes all the minor tests
  // below. The header still gets the real numbers.
  const int minor = d.major == 1 ? d.minor : 99;
  // Exactly 1.1, not "up to 1.1": this form alone drops the texture corner colour and the face
  // group.
  const bool old = d.major == 1 && d.minor == 1;
  ByteSink out;
  out.Text("BXSM");
  out.U8(d.major);
  out.U8(d.minor);
  out.I32(d.animLength);
  out.I32(d.shadeType);
  if (minor >= 4) out.U8(d.alpha);
  out.Field("", 16);
  // A count set in the description replaces just the number. The loop still writes the real
  // entries, here and for the nodes, vertices, faces and boxes.
  out.I32(CountOr(d.textureCount, d.textures.size()));
  for (const std::string& t : d.textures) out.Field(t, 40);
  out.Field(d.mainNode, 40);
  out.I32(CountOr(d.nodeCount, d.nodes.size()));
  for (const RsmNodeDesc& n : d.nodes) {
    out.Field(n.name, 40);
    out.Field(n.parent, 40);
    out.I32(int32_t(n.textures.size()));
    for (int32_t t : n.textures) out.I32(t);
    for (float m : n.meshMatrix) out.F32(m);
    Vector(out, n.pos);
    out.F32(n.rotAngle);
    Vector(out, n.rotAxis);
    Vector(out, n.scale);
    out.I32(CountOr(n.vertexCount, n.vertices.size()));
    for (const Vec3& v : n.vertices) Vector(out, v);
    out.I32(CountOr(n.texVertexCount, n.texVertices.size()));
    for (const RsmTexVertexDesc& t : n.texVertices) {
      if (!old) out.U32(t.color);
      out.F32(t.u);
      out.F32(t.v);
    }
    out.I32(CountOr(n.faceCount, n.faces.size()));
    for (const RsmFaceDesc& f : n.faces) Face(out, f, !old);
    // From 1.5 each node carries its own position track. Before that the nodes' posKeys are
    // ignored and one track for the main node follows the last node.
    if (minor >= 5) Append(out, PosTrack(n.posKeys));
    Append(out, RotTrack(n.rotKeys));
  }
  if (minor < 5) Append(out, PosTrack(d.mainPosKeys));
  out.I32(CountOr(d.boxCount, d.boxes.size()));
  // At 1.1 the box count is written but no boxes follow. A box takes 36 bytes at 1.2 and 40 from
  // 1.3, with the flag.
  if (minor >= 2) {
    for (const RsmBoxDesc& b : d.boxes) {
      Vector(out, b.size);
      Vector(out, b.pos);
      Vector(out, b.rot);
      if (minor >= 3) out.I32(b.flag);
    }
  }
  return std::move(out.bytes());
}

std::vector<uint8_t> ModelWriter::Rsx(const RsxDesc& d) {
  ByteSink out;
  out.Bytes(d.magic, 4);
  out.U8(d.major);
  out.U8(d.minor);
  // Version 1.2 has the float and vector, 1.3 has them and one more value, and other versions have
  // none of these.
  if (d.major == 1 && (d.minor == 2 || d.minor == 3)) {
    out.F32(d.headerFloat);
    Vector(out, d.headerVector);
  }
  if (d.major == 1 && d.minor == 3) out.I32(d.headerValue3);
  out.I32(d.headerValue1);
  // Not derived from the nodes: it must equal the number of frames in each node, as the nodes
  // write no frame count of their own.
  out.I32(d.frameCount);
  out.I32(d.headerValue2);
  out.Field("", 16);
  out.I32(CountOr(d.textureCount, d.textures.size()));
  for (const std::string& t : d.textures) out.Field(t, 40);
  out.Field(d.mainNode, 40);
  out.I32(CountOr(d.nodeCount, d.nodes.size()));
  for (const RsxNodeDesc& n : d.nodes) {
    out.U32(n.leadingMarker);
    out.Field(n.name, 40);
    out.Field(n.parent, 40);
    out.I32(int32_t(n.textures.size()));
    for (int32_t t : n.textures) out.I32(t);
    // The count is for one frame, taken from the first: 3 frames of 10 vertices write 10 and then
    // 30 vectors. A node without frames writes 0.
    out.I32(CountOr(n.vertexCount, n.frames.empty() ? 0 : n.frames[0].size()));
    for (const auto& frame : n.frames)
      for (const Vec3& v : frame) Vector(out, v);
    out.I32(CountOr(n.texVertexCount, n.texVertices.empty() ? 0 : n.texVertices[0].size()));
    // The flag does not limit the loop below, which writes every set, so a shared node must hold
    // exactly one.
    out.I32(n.shared ? 1 : 0);
    for (const auto& set : n.texVertices)
      for (const RsmTexVertexDesc& t : set) {
        out.U32(t.color);
        out.F32(t.u);
        out.F32(t.v);
      }
    out.I32(CountOr(n.faceCount, n.faces.size()));
    for (const RsmFaceDesc& f : n.faces) Face(out, f, true);
    out.U32(n.trailingMarker);
  }
  return std::move(out.bytes());
}

}  // namespace datakit
