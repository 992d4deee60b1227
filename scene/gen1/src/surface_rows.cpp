// Member rows of materials, textures, pictures, material clusters and custom shaders.
#include <iterator>

#include "scene_items.h"
#include "schema.h"
#include "surface.h"

namespace ZQR_CORE {

namespace {

// Binds member identifiers to the fields of Material. ZQM_CUSTOMSHADER has two rows on one field:
// the first treats customShader as a plain index, the second names the Object list, customShader_,
// that the index refers to. The four switches are int32_t fields but go through BoolRow. userData
// has no row, so these tables don't reach it.
constexpr zqMemberDescriptor kMaterialRows[] = {
    IdRow(),
    NameRow(),
    AttributeNameRow(),
    BaseNameRow(),
    SintRow<Material, &Material::shadingType>(ZQM_SHADINGTYPE),
    F3Row<Material, &Material::ambient>(ZQM_AMBIENT),
    F3Row<Material, &Material::diffuse>(ZQM_DIFFUSE),
    F3Row<Material, &Material::specular>(ZQM_SPECULAR),
    FloatRow<Material, &Material::specularLevel>(ZQM_SPECULARLEVEL),
    FloatRow<Material, &Material::specularGlossiness>(ZQM_SPECULARGLOSSINESS),
    FloatRow<Material, &Material::transparency>(ZQM_TRANSPARENCY),
    F4Row<Material, &Material::emissive>(ZQM_EMISSIVE),
    FloatRow<Material, &Material::reflection>(ZQM_REFLECTION),
    FloatRow<Material, &Material::refraction>(ZQM_REFRACTION),
    BoolRow<Material, &Material::flat>(ZQM_FLAT),
    BoolRow<Material, &Material::doubleSide>(ZQM_DOUBLESIDE),
    BoolRow<Material, &Material::wire>(ZQM_WIRE),
    BoolRow<Material, &Material::ignoreLight>(ZQM_IGNORELIGHT),
    LinksRow<Material, Material::kTexture, 1, Accept<0x10000>>(ZQM_TEXTURE),
    LinksRow<Material, Material::kAnimation, 1, Accept<0x23000>>(ZQM_MATANI, R | W),
    IndexRow<Material, &Material::customShader>(ZQM_CUSTOMSHADER),
    ResolveRow<Material, &Material::customShader, 0x2000, Object, &Object::customShader_, true>(ZQM_CUSTOMSHADER),
};
// Adding or dropping a row stops the build until this number is changed too. The 22 rows cover 21
// identifiers, because ZQM_CUSTOMSHADER appears twice.
static_assert(std::size(kMaterialRows) == 22);

// ZQM_UV and ZQM_UVLAYER are two identifiers for the same field, uvLayer, so a value written
// through one is read back through the other. ZQM_PICTURE is the reverse case: one identifier with
// an index row and a resolve row, both on picture.
constexpr zqMemberDescriptor kTextureRows[] = {
    IdRow(),
    NameRow(),
    AttributeNameRow(),
    BaseNameRow(),
    SintRow<Texture, &Texture::type>(ZQM_TYPE),
    IndexRow<Texture, &Texture::picture>(ZQM_PICTURE),
    ResolveRow<Texture, &Texture::picture, 0x2000, Object, &Object::picture_>(ZQM_PICTURE),
    SintRow<Texture, &Texture::pictureType>(ZQM_PICTURETYPE),
    SintRow<Texture, &Texture::mappingMethod>(ZQM_MAPPINGMETHOD),
    SintRow<Texture, &Texture::uvLayer>(ZQM_UV),
    SintRow<Texture, &Texture::uvLayer>(ZQM_UVLAYER),
    SintRow<Texture, &Texture::tangentSpaceLayer>(ZQM_TANGENTSPACELAYER),
    SintRow<Texture, &Texture::uvDirection>(ZQM_UVDIRECTION),
    FloatRow<Texture, &Texture::uOffset>(ZQM_UOFFSET),
    FloatRow<Texture, &Texture::vOffset>(ZQM_VOFFSET),
    FloatRow<Texture, &Texture::uScale>(ZQM_USCALE),
    FloatRow<Texture, &Texture::vScale>(ZQM_VSCALE),
    FloatRow<Texture, &Texture::uRepeat>(ZQM_UREPEAT),
    FloatRow<Texture, &Texture::vRepeat>(ZQM_VREPEAT),
    FloatRow<Texture, &Texture::uMinCrop>(ZQM_UMINCROP),
    FloatRow<Texture, &Texture::vMinCrop>(ZQM_VMINCROP),
    FloatRow<Texture, &Texture::uMaxCrop>(ZQM_UMAXCROP),
    FloatRow<Texture, &Texture::vMaxCrop>(ZQM_VMAXCROP),
    BoolRow<Texture, &Texture::uAlternate>(ZQM_UALTERNATE),
    BoolRow<Texture, &Texture::vAlternate>(ZQM_VALTERNATE),
    SintRow<Texture, &Texture::clampType>(ZQM_CLAMPTYPE),
    FloatRow<Texture, &Texture::blend>(ZQM_BLEND),
    SintRow<Texture, &Texture::spaceType>(ZQM_SPACETYPE),
    SintRow<Texture, &Texture::blendType>(ZQM_BLENDTYPE),
    LinksRow<Texture, 0, 1, Accept<0x24000>>(ZQM_TEXANI, R | W),
};
// Counts rows, not fields: uvLayer and picture each take two of the 30.
static_assert(std::size(kTextureRows) == 30);

// Uses StringRow for ZQM_NAME where other tables use NameRow, because Picture has no Name base.
// Both string rows point at fileName, so setting the name also changes the file name, and the
// reverse.
constexpr zqMemberDescriptor kPictureRows[] = {
    IdRow(),
    StringRow<Picture, &Picture::fileName>(ZQM_NAME),
    StringRow<Picture, &Picture::fileName>(ZQM_FILENAME),
    SintRow<Picture, &Picture::alphaType>(ZQM_ALPHATYPE),
    SintRow<Picture, &Picture::width>(ZQM_WIDTH),
    SintRow<Picture, &Picture::height>(ZQM_HEIGHT),
    SintRow<Picture, &Picture::depth>(ZQM_DEPTH),
};

// The resolve row looks to the Object's material_ list and passes a trailing true, as the custom
// shader row does. Both of those index fields start at -1; Texture::picture starts at 0 and its
// resolve row leaves that argument out.
constexpr zqMemberDescriptor kMaterialClusterRows[] = {
    IdRow(),
    IndexRow<MaterialCluster, &MaterialCluster::material>(ZQM_MATERIAL),
    ResolveRow<MaterialCluster, &MaterialCluster::material, 0x2000, Object, &Object::material_, true>(ZQM_MATERIAL),
    SintRow<MaterialCluster, &MaterialCluster::vertexColor>(ZQM_VERTEXCOLOR),
    SintRow<MaterialCluster, &MaterialCluster::vertexSpecularColor>(ZQM_VERTEXSPECULARCOLOR),
};

// Only strings and the common name rows are needed here: a shader holds no index or link to
// another item, and it is Material that refers to the shader.
constexpr zqMemberDescriptor kCustomShaderRows[] = {
    IdRow(),
    NameRow(),
    AttributeNameRow(),
    BaseNameRow(),
    StringRow<CustomShader, &CustomShader::fileName>(ZQM_FILENAME),
    StringRow<CustomShader, &CustomShader::techniqueName>(ZQM_TECHNIQUENAME),
};

}  // namespace

// A const at namespace scope is private to its source file unless declared extern, so the keyword
// is what lets other files link to these five descriptions. The row arrays themselves stay in the
// unnamed namespace and are reached through the pointers stored here. RowCount takes the length
// from the array, so a new row needs no change in this line.
extern const zqItemTypeRow kTextureType = {&Texture::Create, 0x10000, kListItem, kTextureRows, RowCount(kTextureRows), 1};
extern const zqItemTypeRow kMaterialType = {&Material::Create, 0x9000, kListItem, kMaterialRows,
                                            RowCount(kMaterialRows), 1};
// The type number must agree with MaterialCluster::GetType, and the row table must belong to the
// class that Create makes, since the rows hold pointers to members of that class.
extern const zqItemTypeRow kMaterialClusterType = {&MaterialCluster::Create, 0x107000, kListItem,
                                                   kMaterialClusterRows, RowCount(kMaterialClusterRows), 1};
extern const zqItemTypeRow kCustomShaderType = {&CustomShader::Create, 0x33000, kListItem, kCustomShaderRows,
                                                RowCount(kCustomShaderRows), 0};
extern const zqItemTypeRow kPictureType = {&Picture::Create, 0x16000, kListItem, kPictureRows, RowCount(kPictureRows), 0};

}  // namespace ZQR_CORE
