// shader.cpp - the shader compiler of the layer's GLSL dialect, code blobs,
// uniform reflection and constant tables over the register files.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <cctype>

#include "layer.h"

using namespace kxd3d;

namespace {

constexpr char kMagic[4] = {'K', 'X', 'S', 'H'};

// The blob has the magic in bytes 0 to 3, the stage letter in byte 4, the text length at 8 and the
// text from 12 with a closing zero. Bytes 5 to 7 stay zero. ReadCodeBlob depends on exactly these
// offsets.
std::vector<uint8_t> MakeBlob(bool vertex, const std::string &text)
{
    std::vector<uint8_t> blob(12 + text.size() + 1);
    std::memcpy(blob.data(), kMagic, 4);
    blob[4] = vertex ? 'V' : 'P';
    const uint32_t n = static_cast<uint32_t>(text.size());
    std::memcpy(blob.data() + 8, &n, 4);
    std::memcpy(blob.data() + 12, text.c_str(), text.size() + 1);
    // Pads to whole DWORDs, because shader code is handed around as DWORD pointers: 5 characters
    // need 18 bytes and become 20. The stored length stays 5.
    blob.resize((blob.size() + 3) & ~size_t(3), 0);
    return blob;
}

// The stage's text: the version line first, the stage and caller macros, the
// entry point renamed, the source, then a main that runs it and, for the
// vertex stage, turns Direct3D's clip space into OpenGL's.
std::string FinishText(const std::string &source, const D3DXMACRO *defines, const char *entry, bool vertex)
{
    std::string version, body = source;
    size_t at = body.find_first_not_of(" \t\r\n");
    // GLSL does not allow other code ahead of #version, so the line is lifted out and put before
    // the added macros. It is recognised only when nothing but white space stands before it.
    if (at != std::string::npos && body.compare(at, 8, "#version") == 0) {
        size_t end = body.find('\n', at);
        version = body.substr(at, end == std::string::npos ? std::string::npos : end - at) + "\n";
        body = end == std::string::npos ? std::string() : body.substr(end + 1);
    }
    std::string text = version.empty() ? "#version 110\n" : version;
    text += vertex ? "#define KX_VERTEX_SHADER 1\n" : "#define KX_PIXEL_SHADER 1\n";
    for (const D3DXMACRO *m = defines; m && m->Name; ++m)
        text += std::string("#define ") + m->Name + " " + (m->Definition ? m->Definition : "") + "\n";
    if (vertex) text += "uniform vec2 kx_PixelOffset;\n";
    // The macro renames the entry point wherever its name stands in the source, which lets a
    // shader call it main. It has to be undefined again before the generated main, which would
    // otherwise be renamed as well. The entry point is called without arguments.
    text += std::string("#define ") + entry + " kx_entry\n#line 1\n" + body + "\n#undef " + entry + "\n";
    text += "void main()\n{\n    kx_entry();\n";
    // Direct3D's depth runs from 0 to w and OpenGL's from -w to w: with w = 2, z = 0 becomes -2
    // and z = 2 stays 2. The offset is scaled by w so that the perspective divide cancels it out
    // and the shift on screen is the same at any depth.
    if (vertex)
        text += "    gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n"
                "    gl_Position.xy += kx_PixelOffset * gl_Position.w;\n";
    text += "}\n";
    return text;
}

// Gives the float4 registers one element takes: a matrix listed here uses one per row, a scalar or
// vector a full one. The register layout in ReflectStage and the Rows of a description both rest
// on it.
int RowsOf(GLenum type)
{
    switch (type) {
    case GL_FLOAT_MAT2: return 2;
    case GL_FLOAT_MAT3: return 3;
    case GL_FLOAT_MAT4: return 4;
    default: return 1;
    }
}

int ColumnsOf(GLenum type)
{
    switch (type) {
    case GL_FLOAT_VEC2:
    case GL_INT_VEC2:
    case GL_BOOL_VEC2:
    case GL_FLOAT_MAT2: return 2;
    case GL_FLOAT_VEC3:
    case GL_INT_VEC3:
    case GL_BOOL_VEC3:
    case GL_FLOAT_MAT3: return 3;
    case GL_FLOAT_VEC4:
    case GL_INT_VEC4:
    case GL_BOOL_VEC4:
    case GL_FLOAT_MAT4: return 4;
    default: return 1;
    }
}

bool IsSamplerType(GLenum type)
{
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_3D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_1D ||
           type == GL_SAMPLER_2D_SHADOW;
}

// Bool types count as int here, so ParameterType has to test for bool first.
bool IsIntType(GLenum type)
{
    return type == GL_INT || type == GL_INT_VEC2 || type == GL_INT_VEC3 || type == GL_INT_VEC4 || type == GL_BOOL ||
           type == GL_BOOL_VEC2 || type == GL_BOOL_VEC3 || type == GL_BOOL_VEC4;
}

D3DXPARAMETER_TYPE ParameterType(GLenum type)
{
    if (type == GL_SAMPLER_3D) return D3DXPT_SAMPLER3D;
    if (type == GL_SAMPLER_CUBE) return D3DXPT_SAMPLERCUBE;
    // Catches the sampler types left after 3D and cube, so 1D and shadow samplers are reported as
    // 2D.
    if (IsSamplerType(type)) return D3DXPT_SAMPLER2D;
    if (type == GL_BOOL || type == GL_BOOL_VEC2 || type == GL_BOOL_VEC3 || type == GL_BOOL_VEC4) return D3DXPT_BOOL;
    if (IsIntType(type)) return D3DXPT_INT;
    return D3DXPT_FLOAT;
}

// Where a sampler is declared in the text, for the register order: the
// first place the name follows a word beginning with "sampler".
size_t DeclarationPlace(const std::string &text, const std::string &name)
{
    auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        const size_t end = at + name.size();
        // Skips a hit inside a longer name: a search for u_Tex must not stop at u_Tex2.
        if ((at > 0 && word(text[at - 1])) || (end < text.size() && word(text[end]))) continue;
        // Steps back over white space and then over the word before it. In "uniform sampler2D
        // u_Tex;" that word is sampler2D, and its start is the place returned. Where the name is
        // merely used, as in a texture2D call, no such word precedes it and the search goes on.
        size_t back = at;
        while (back > 0 && std::isspace(static_cast<unsigned char>(text[back - 1]))) --back;
        size_t start = back;
        while (start > 0 && word(text[start - 1])) --start;
        if (back > start && text.compare(start, 7, "sampler") == 0) return start;
    }
    return std::string::npos;
}

}  // namespace

namespace kxd3d {

// Takes no size, so code has to point at a whole blob as MakeBlob lays it out. The outputs are
// written only once the checks have passed.
bool ReadCodeBlob(const void *code, bool *vertex, std::string *text)
{
    const auto *b = static_cast<const uint8_t *>(code);
    if (std::memcmp(b, kMagic, 4) != 0 || (b[4] != 'V' && b[4] != 'P')) return false;
    uint32_t n = 0;
    std::memcpy(&n, b + 8, 4);
    if (b[12 + n] != 0) return false;
    *vertex = b[4] == 'V';
    text->assign(reinterpret_cast<const char *>(b + 12), n);
    return true;
}

// Needs a current OpenGL context. It links the stage as a program of its own, lists the active
// uniforms, deletes the program and hands out registers. The constant table and the shader object
// come from separate calls on the same text, so the numbering must depend on nothing else, or
// values would land in the wrong registers.
bool ReflectStage(bool vertex, const std::string &text, std::vector<Uniform> *uniforms, std::string *log)
{
    const char *source = text.c_str();
    GLuint program = glCreateShaderProgramv(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER, 1, &source);
    GLint linked = 0;
    // A program of 0 leaves linked at 0, so that case joins the failure path below without a
    // query.
    if (program) glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        if (program) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::string info(static_cast<size_t>(std::max(length, 1)), '\0');
            glGetProgramInfoLog(program, length, nullptr, info.data());
            *log = info.c_str();
            glDeleteProgram(program);
        } else {
            *log = "the shader could not be compiled";
        }
        return false;
    }
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    std::vector<Uniform> found;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        // These names get no register and do not appear in the constant table. A shader's own
        // uniform must therefore not begin with kx_, or the caller cannot set it.
        if (std::strncmp(name, "kx_", 3) == 0 || std::strncmp(name, "gl_", 3) == 0) continue;
        Uniform u;
        u.name = name;
        u.glType = type;
        u.size = size;
        u.sampler = IsSamplerType(type);
        u.registerCount = RowsOf(type);
        found.push_back(u);
    }
    glDeleteProgram(program);
    // Float registers in reflection order; samplers in declaration order.
    int next = 0;
    // The pairs point into found, so found must not grow while they are in use.
    std::vector<std::pair<size_t, Uniform *>> samplers;
    for (Uniform &u : found) {
        if (u.sampler) {
            std::string base = u.name.substr(0, u.name.find('['));
            samplers.emplace_back(DeclarationPlace(text, base), &u);
            continue;
        }
        // Even a scalar takes a whole register. A mat4 followed by a vec3 array of 2 gets
        // registers 0 to 3 and 4 to 5, which leaves next at 6.
        u.registerIndex = next;
        next += u.registerCount * u.size;
    }
    // A sampler whose declaration was not found has npos as its place and goes last; equal places
    // keep their reflection order.
    std::stable_sort(samplers.begin(), samplers.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    int unit = 0;
    // Units are counted from 0, apart from the float registers, and an array takes one per
    // element. If an array of 2 comes first it gets units 0 and 1, and the next sampler gets 2.
    for (auto &s : samplers) {
        s.second->registerIndex = unit;
        unit += s.second->size;
    }
    // Exactly 1024 registers still fit. On failure the caller's list is left as it was.
    if (next > kRegisters) {
        *log = "too many constant registers";
        return false;
    }
    *uniforms = std::move(found);
    return true;
}

namespace {

struct Part {
    std::string name;
    int index;  // -1: no subscript
};

// Cuts a reflected name into its steps down the tree: u_Lights[2].pos gives u_Lights with index 2,
// then pos with index -1.
std::vector<Part> SplitName(const std::string &name)
{
    std::vector<Part> parts;
    size_t at = 0;
    while (at < name.size()) {
        size_t end = name.find_first_of(".[", at);
        Part p{name.substr(at, end == std::string::npos ? std::string::npos : end - at), -1};
        at = end;
        if (at != std::string::npos && name[at] == '[') {
            size_t close = name.find(']', at);
            p.index = std::atoi(name.c_str() + at + 1);
            at = close == std::string::npos ? std::string::npos : close + 1;
        }
        if (at != std::string::npos && at < name.size() && name[at] == '.') ++at;
        parts.push_back(p);
        if (at == std::string::npos) break;
    }
    return parts;
}

// Finds the named node or appends it, so a list keeps the order in which names first appear, and
// GetConstant counts in that order. Nodes sit behind unique_ptr, so pointers to them and to their
// member lists stay good when a list grows.
ConstantNode *Child(std::vector<std::unique_ptr<ConstantNode>> &list, const std::string &name)
{
    for (auto &n : list)
        if (n->name == name) return n.get();
    list.push_back(std::make_unique<ConstantNode>());
    list.back()->name = name;
    return list.back().get();
}

// Fills the gap up to index with blank elements that have no registers yet.
ConstantNode *Element(ConstantNode *array, int index)
{
    while (static_cast<int>(array->elements.size()) <= index) {
        array->elements.push_back(std::make_unique<ConstantNode>());
        array->elements.back()->name = array->name;
    }
    return array->elements[static_cast<size_t>(index)].get();
}

// Describes a leaf that begins at firstElement of the uniform and runs to its end. For a mat4
// array of 3 at register 8, firstElement 1 gives first register 12 and a count of 8.
void MakeLeaf(ConstantNode *n, const Uniform &u, int firstElement)
{
    n->leafRows = u.registerCount;
    n->isSampler = u.sampler;
    n->isInt = IsIntType(u.glType);
    n->firstRegister = u.registerIndex + firstElement * u.registerCount;
    n->registerCount = u.registerCount * (u.size - firstElement);
    D3DXCONSTANT_DESC &d = n->desc;
    d.RegisterSet = u.sampler ? D3DXRS_SAMPLER : D3DXRS_FLOAT4;
    d.Type = ParameterType(u.glType);
    d.Rows = static_cast<UINT>(u.registerCount);
    d.Columns = static_cast<UINT>(ColumnsOf(u.glType));
    d.Class = u.sampler ? D3DXPC_OBJECT
              : RowsOf(u.glType) > 1 ? D3DXPC_MATRIX_COLUMNS
              : d.Columns > 1        ? D3DXPC_VECTOR
                                     : D3DXPC_SCALAR;
}

// Registers of inner nodes from their children; descriptions filled.
void Finish(ConstantNode *n)
{
    D3DXCONSTANT_DESC &d = n->desc;
    d.Name = n->name.c_str();
    // True for structs and for arrays of structs, whose own registerCount is still 0. An array of
    // plain values already has its range from MakeLeaf and only needs its elements finished.
    if (!n->members.empty() || (!n->elements.empty() && n->registerCount == 0)) {
        // The start value lies above the float registers, so the first child with registers
        // replaces it. If no child has any, last stays 0 and the node gets an empty range.
        int first = kRegisters * 4, last = 0;
        auto take = [&](ConstantNode *c) {
            Finish(c);
            if (c->registerCount == 0) return;
            first = std::min(first, c->firstRegister);
            last = std::max(last, c->firstRegister + c->registerCount);
        };
        for (auto &c : n->members) take(c.get());
        for (auto &c : n->elements) take(c.get());
        n->firstRegister = last > 0 ? first : 0;
        n->registerCount = last > 0 ? last - first : 0;
        if (!n->members.empty()) d.Class = D3DXPC_STRUCT, d.Type = D3DXPT_VOID;
        else if (!n->elements.empty()) d = n->elements[0]->desc;
        // An array has just copied its first element's description, name pointer included, so the
        // name is set again. It points into the node's own string and lasts only as long as the
        // table.
        d.Name = n->name.c_str();
        d.StructMembers = static_cast<UINT>(n->members.size());
        if (n->members.empty() && !n->elements.empty()) d.StructMembers = n->elements[0]->desc.StructMembers;
    } else {
        for (auto &c : n->elements) Finish(c.get());
    }
    d.Elements = n->elements.empty() ? 1 : static_cast<UINT>(n->elements.size());
    d.RegisterIndex = static_cast<UINT>(n->firstRegister);
    d.RegisterCount = static_cast<UINT>(n->registerCount);
    // Counts packed 4-byte values, not registers: a vec3 array of 2 gives 1 * 3 * 4 * 2 = 24
    // bytes, though it occupies two float4 registers.
    d.Bytes = d.Rows * d.Columns * 4 * d.Elements;
}

}  // namespace

// Walks each name from the roots, adding nodes where they are missing. For u_Fog.color, u_Fog goes
// into the roots and color, as a leaf, into its members; a later u_Fog name finds the same node
// again.
std::unique_ptr<ConstantTableData> BuildConstantTable(bool vertex, const std::vector<Uniform> &uniforms)
{
    auto table = std::make_unique<ConstantTableData>();
    table->vertex = vertex;
    for (const Uniform &u : uniforms) {
        std::vector<Part> parts = SplitName(u.name);
        if (parts.empty()) continue;
        std::vector<std::unique_ptr<ConstantNode>> *list = &table->roots;
        ConstantNode *node = nullptr;
        for (size_t i = 0; i < parts.size(); ++i) {
            node = Child(*list, parts[i].name);
            const bool last = i + 1 == parts.size();
            if (last) {
                // An array arrives as one uniform named after element 0, with its length in size,
                // so its elements are made here. A mat4 array of 3 at register 8 gets elements at
                // 8, 12 and 16.
                if (parts[i].index >= 0 && u.size > 1) {
                    MakeLeaf(node, u, 0);
                    for (int e = 0; e < u.size; ++e) {
                        ConstantNode *el = Element(node, e);
                        MakeLeaf(el, u, e);
                        // MakeLeaf counted to the end of the array, but one element owns only its
                        // own rows.
                        el->registerCount = u.registerCount;
                    }
                } else if (parts[i].index >= 0) {
                    // An array whose later elements the shader does not use.
                    ConstantNode *el = Element(node, parts[i].index);
                    MakeLeaf(el, u, 0);
                    MakeLeaf(node, u, 0);
                    node->firstRegister = u.registerIndex - parts[i].index * u.registerCount;
                    node->registerCount = u.registerCount * (parts[i].index + 1);
                } else {
                    MakeLeaf(node, u, 0);
                }
            } else if (parts[i].index >= 0) {
                node = Element(node, parts[i].index);
                list = &node->members;
            } else {
                list = &node->members;
            }
        }
    }
    // Ranges of structs depend on their children, so this waits until the uniforms are all in the
    // tree.
    for (auto &root : table->roots) Finish(root.get());
    return table;
}

}  // namespace kxd3d

// ---- D3DX compile ---------------------------------------------------------------------

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer **buffer)
{
    if (!buffer) return D3DERR_INVALIDCALL;
    *buffer = new ID3DXBuffer(std::vector<uint8_t>(size, 0));
    return D3D_OK;
}

static void ErrorBuffer(ID3DXBuffer **errors, const std::string &text)
{
    if (!errors) return;
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    *errors = new ID3DXBuffer(std::move(bytes));
}

// The code returned is the finished GLSL text in a blob. The program linked to check it is thrown
// away, and CreateVertexShader or CreatePixelShader compiles the text again. The unnamed
// parameters are ignored.
HRESULT D3DXCompileShader(const char *source, UINT length, const D3DXMACRO *defines, void *, const char *entry,
                          const char *profile, DWORD, ID3DXBuffer **code, ID3DXBuffer **errors,
                          ID3DXConstantTable **table)
{
    // Cleared before the arguments are checked, so a failed call does not leave old pointers in
    // the caller's variables.
    if (code) *code = nullptr;
    if (errors) *errors = nullptr;
    if (table) *table = nullptr;
    if (!source || !entry || !*entry || !profile) return D3DERR_INVALIDCALL;
    // Only the prefix of the profile counts; the version after it changes nothing.
    const bool vertex = std::strncmp(profile, "vs_", 3) == 0;
    if (!vertex && std::strncmp(profile, "ps_", 3) != 0) {
        ErrorBuffer(errors, std::string("unknown profile ") + profile);
        return E_FAIL;
    }
    const std::string text = FinishText(std::string(source, length), defines, entry, vertex);
    std::vector<Uniform> uniforms;
    std::string log;
    if (!ReflectStage(vertex, text, &uniforms, &log)) {
        ErrorBuffer(errors, log);
        return E_FAIL;
    }
    if (!log.empty()) ErrorBuffer(errors, log);
    if (code) *code = new ID3DXBuffer(MakeBlob(vertex, text));
    // The table object takes over the tree and deletes it in its destructor.
    if (table) *table = new ID3DXConstantTable(BuildConstantTable(vertex, uniforms).release());
    return D3D_OK;
}

HRESULT D3DXGetShaderConstantTable(const DWORD *function, ID3DXConstantTable **table)
{
    if (!function || !table) return D3DERR_INVALIDCALL;
    *table = nullptr;
    bool vertex = false;
    std::string text, log;
    std::vector<Uniform> uniforms;
    if (!ReadCodeBlob(function, &vertex, &text)) return D3DERR_INVALIDCALL;
    if (!ReflectStage(vertex, text, &uniforms, &log)) return D3DXERR_INVALIDDATA;
    *table = new ID3DXConstantTable(BuildConstantTable(vertex, uniforms).release());
    return D3D_OK;
}

// ---- constant table -------------------------------------------------------------------

ID3DXConstantTable::ID3DXConstantTable(ConstantTableData *data) : data_(data) {}
ID3DXConstantTable::~ID3DXConstantTable() { delete data_; }

// A handle is the address of a node in the table's tree. It is good only while the table lives,
// and a constant's name cannot stand in for it.
static ConstantNode *NodeOf(D3DXHANDLE h) { return const_cast<ConstantNode *>(static_cast<const ConstantNode *>(h)); }

HRESULT ID3DXConstantTable::GetDesc(D3DXCONSTANTTABLE_DESC *desc)
{
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = {"kxd3d9", data_->vertex ? D3DVS_VERSION(3, 0) : D3DPS_VERSION(3, 0),
             static_cast<UINT>(data_->roots.size())};
    return D3D_OK;
}

HRESULT ID3DXConstantTable::GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC *desc, UINT *count)
{
    if (!constant) return D3DERR_INVALIDCALL;
    if (desc) *desc = NodeOf(constant)->desc;
    if (count) *count = 1;
    return D3D_OK;
}

UINT ID3DXConstantTable::GetSamplerIndex(D3DXHANDLE sampler)
{
    if (!sampler || !NodeOf(sampler)->isSampler) return static_cast<UINT>(-1);
    return static_cast<UINT>(NodeOf(sampler)->firstRegister);
}

D3DXHANDLE ID3DXConstantTable::GetConstant(D3DXHANDLE parent, UINT index)
{
    auto &list = parent ? NodeOf(parent)->members : data_->roots;
    return index < list.size() ? list[index].get() : nullptr;
}

// Matches the exact name on one level only, so u_Lights[0].pos takes three calls: u_Lights from
// the roots, element 0 from GetConstantElement, then pos with that element as parent.
D3DXHANDLE ID3DXConstantTable::GetConstantByName(D3DXHANDLE parent, const char *name)
{
    if (!name) return nullptr;
    auto &list = parent ? NodeOf(parent)->members : data_->roots;
    for (auto &n : list)
        if (n->name == name) return n.get();
    return nullptr;
}

D3DXHANDLE ID3DXConstantTable::GetConstantElement(D3DXHANDLE constant, UINT index)
{
    if (!constant) return nullptr;
    ConstantNode *n = NodeOf(constant);
    if (index >= n->elements.size()) return nullptr;
    ConstantNode *e = n->elements[index].get();
    // Elements the shader never reached have no registers.
    return e->registerCount > 0 || !e->members.empty() ? e : nullptr;
}

namespace {

std::vector<float> &RegistersOf(IDirect3DDevice9 *device, const ConstantTableData *t)
{
    // Asked for to write: the stage's uniforms are due again.
    ++(t->vertex ? device->state_->vertexVersion : device->state_->pixelVersion);
    return t->vertex ? device->state_->vertexRegisters : device->state_->pixelRegisters;
}

// Writes values row by row: each register takes the constant's columns.
HRESULT WriteFloats(IDirect3DDevice9 *device, const ConstantTableData *t, D3DXHANDLE h, const float *f, UINT count,
                    UINT perRow)
{
    if (!device || !h || (!f && count)) return D3DERR_INVALIDCALL;
    ConstantNode *n = NodeOf(h);
    // A sampler's firstRegister is a texture unit; used as a float register it would overwrite
    // some other constant.
    if (n->isSampler) return D3DERR_INVALIDCALL;
    std::vector<float> &regs = RegistersOf(device, t);
    const UINT rows = static_cast<UINT>(n->registerCount);
    // With perRow 0 the constant's own width applies: six floats for a vec3 array go three to a
    // register and leave the fourth component alone. Vectors and matrices pass 4, so their rows go
    // in whole.
    const UINT columns = perRow ? perRow : std::max<UINT>(n->desc.Columns, 1);
    UINT k = 0;
    // Stops at the end of the constant or of the values, whichever comes first. Extra values are
    // dropped without an error, and registers not reached keep what they held.
    for (UINT r = 0; r < rows && k < count; ++r) {
        float *reg = regs.data() + (static_cast<size_t>(n->firstRegister) + r) * 4;
        for (UINT c = 0; c < columns && c < 4 && k < count; ++c) reg[c] = f[k++];
    }
    return D3D_OK;
}

}  // namespace

HRESULT ID3DXConstantTable::SetDefaults(IDirect3DDevice9 *) { return D3D_OK; }

HRESULT ID3DXConstantTable::SetFloat(IDirect3DDevice9 *device, D3DXHANDLE constant, float f)
{
    if (device) Record(device->state_, "%s.SetFloat(%s,%g)", data_->vertex ? "VS" : "PS",
                       constant ? NodeOf(constant)->name.c_str() : "null", f);
    return WriteFloats(device, data_, constant, &f, 1, 0);
}

HRESULT ID3DXConstantTable::SetFloatArray(IDirect3DDevice9 *device, D3DXHANDLE constant, const float *f, UINT count)
{
    if (device) Record(device->state_, "%s.SetFloatArray(%s,%u)", data_->vertex ? "VS" : "PS",
                       constant ? NodeOf(constant)->name.c_str() : "null", count);
    return WriteFloats(device, data_, constant, f, count, 0);
}

HRESULT ID3DXConstantTable::SetBool(IDirect3DDevice9 *device, D3DXHANDLE constant, BOOL b)
{
    // Bools and ints are stored as floats, because the stage has a single register file of floats.
    const float f = b ? 1.0f : 0.0f;
    return WriteFloats(device, data_, constant, &f, 1, 0);
}

HRESULT ID3DXConstantTable::SetInt(IDirect3DDevice9 *device, D3DXHANDLE constant, INT n)
{
    if (device) Record(device->state_, "%s.SetInt(%s,%d)", data_->vertex ? "VS" : "PS",
                       constant ? NodeOf(constant)->name.c_str() : "null", n);
    const float f = static_cast<float>(n);
    return WriteFloats(device, data_, constant, &f, 1, 0);
}

HRESULT ID3DXConstantTable::SetIntArray(IDirect3DDevice9 *device, D3DXHANDLE constant, const INT *n, UINT count)
{
    if (!n && count) return D3DERR_INVALIDCALL;
    std::vector<float> f(n, n + count);
    return WriteFloats(device, data_, constant, f.data(), count, 0);
}

HRESULT ID3DXConstantTable::SetVector(IDirect3DDevice9 *device, D3DXHANDLE constant, const D3DXVECTOR4 *v)
{
    if (device) Record(device->state_, "%s.SetVector(%s)", data_->vertex ? "VS" : "PS",
                       constant ? NodeOf(constant)->name.c_str() : "null");
    if (!v) return D3DERR_INVALIDCALL;
    return WriteFloats(device, data_, constant, &v->x, 4, 4);
}

HRESULT ID3DXConstantTable::SetVectorArray(IDirect3DDevice9 *device, D3DXHANDLE constant, const D3DXVECTOR4 *v,
                                           UINT count)
{
    if (device) Record(device->state_, "%s.SetVectorArray(%s,%u)", data_->vertex ? "VS" : "PS",
                       constant ? NodeOf(constant)->name.c_str() : "null", count);
    if (!v && count) return D3DERR_INVALIDCALL;
    return WriteFloats(device, data_, constant, count ? &v->x : nullptr, count * 4, 4);
}

HRESULT ID3DXConstantTable::SetMatrix(IDirect3DDevice9 *device, D3DXHANDLE constant, const D3DXMATRIX *m)
{
    if (device) Record(device->state_, "%s.SetMatrix(%s)", data_->vertex ? "VS" : "PS",
                       constant ? NodeOf(constant)->name.c_str() : "null");
    if (!m) return D3DERR_INVALIDCALL;
    // A mat3 constant has three registers, so the first three rows are written and the fourth is
    // dropped.
    return WriteFloats(device, data_, constant, &m->m[0][0], 16, 4);
}

HRESULT ID3DXConstantTable::SetMatrixArray(IDirect3DDevice9 *device, D3DXHANDLE constant, const D3DXMATRIX *m,
                                           UINT count)
{
    if (device) Record(device->state_, "%s.SetMatrixArray(%s,%u)", data_->vertex ? "VS" : "PS",
                       constant ? NodeOf(constant)->name.c_str() : "null", count);
    if (!m && count) return D3DERR_INVALIDCALL;
    if (!device || !constant) return D3DERR_INVALIDCALL;
    // Each matrix fills the rows of one element.
    ConstantNode *n = NodeOf(constant);
    std::vector<float> &regs = RegistersOf(device, data_);
    // The rows of one element, not of the whole constant. A mat4 array of 3 has 4 rows and 12
    // registers, so a fourth matrix would need 16 and is dropped without an error.
    const UINT rows = static_cast<UINT>(std::max(n->leafRows, 1));
    for (UINT i = 0; i < count && (i + 1) * rows <= static_cast<UINT>(n->registerCount); ++i)
        for (UINT r = 0; r < rows; ++r)
            std::memcpy(regs.data() + (static_cast<size_t>(n->firstRegister) + i * rows + r) * 4, m[i].m[r],
                        4 * sizeof(float));
    return D3D_OK;
}

HRESULT ID3DXConstantTable::SetValue(IDirect3DDevice9 *device, D3DXHANDLE constant, const void *data, UINT bytes)
{
    if (!data && bytes) return D3DERR_INVALIDCALL;
    // The bytes are read as floats without conversion, four to a register. A remainder shorter
    // than a float is dropped, so 18 bytes write 4 values.
    return WriteFloats(device, data_, constant, static_cast<const float *>(data), bytes / 4, 4);
}
