// The surface of an object: materials with their textures, the pictures the
// textures use, custom shaders and the material clusters that bind polygons
// to materials.
#pragma once

#include "name.h"
#include "ref.h"
#include "userdata.h"
#include "values.h"
#include "zstring.h"

namespace ZQR_CORE {

// Has two link slots, one for textures and one for animations. The custom shader is not a link but
// an index kept in customShader.
class Material : public WithLinks<2, List>, public Name {
public:
    // The values are slot numbers within WithLinks<2, List> and serve as template arguments in
    // kMaterialRows, so a further link needs a larger slot count as well.
    enum Link { kTexture, kAnimation };
    Material();
    Material(const Material&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    // The number also stands in the constructor's DrawID and in kMaterialType; a change has to
    // reach them all.
    int32_t GetType() const override { return 0x9000; }
    Ref* NewInstance() const override { return new Material(); }
    static Ref* Create(int32_t n) { return MakeList<Material>(n); }

    int32_t shadingType = 2;
    CFRGB ambient{0, 0, 0};
    CFRGB diffuse{1, 1, 1};
    CFRGB specular{0, 0, 0};
    float specularLevel = 0, specularGlossiness = 0, transparency = 0;
    CFRGBA emissive{0, 0, 0, 1};
    float reflection = 0, refraction = 1;
    int32_t flat = 0, doubleSide = 0, wire = 0, ignoreLight = 0;
    // A new material starts at -1, whereas a new Texture starts with picture 0 and so already
    // holds an index.
    int32_t customShader = -1;
    // Copying a material clones this list, so the two never share entries. The holder's deleted
    // assignment means that a Material can be copy-constructed but not assigned.
    UserDataHolder userData;
};

// The single link slot has no enum: kTextureRows addresses it as slot 0, for the texture's
// animation.
class Texture : public WithLinks<1, List>, public Name {
public:
    Texture();
    Texture(const Texture&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    // Accept<0x10000> in the texture row of kMaterialRows repeats this number.
    int32_t GetType() const override { return 0x10000; }
    Ref* NewInstance() const override { return new Texture(); }
    static Ref* Create(int32_t n) { return MakeList<Texture>(n); }

    int32_t type = 1, picture = 0, pictureType = 0, mappingMethod = 3, uvLayer = 0, uvDirection = 0;
    float uOffset = 0, vOffset = 0, uScale = 1, vScale = 1, uRepeat = 1, vRepeat = 1;
    float uMinCrop = 0, vMinCrop = 0, uMaxCrop = 1, vMaxCrop = 1;
    int32_t uAlternate = 0, vAlternate = 0, clampType = 0;
    float blend = 1;
    int32_t spaceType = 0, blendType = 0, tangentSpaceLayer = 0;
    UserDataHolder userData;
};

// Has no Name base, unlike Texture, so fileName has to serve both purposes.
class Picture : public List {
public:
    Picture();
    Picture(const Picture&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x16000; }
    Ref* NewInstance() const override { return new Picture(); }
    static Ref* Create(int32_t n) { return MakeList<Picture>(n); }

    String fileName;  // also read and written as the picture's name
    int32_t alphaType = 0, width = 0, height = 0, depth = 0;
};

// Refers to its material by index, not by a link, so copying a cluster copies the number and
// leaves the material alone.
class MaterialCluster : public List {
public:
    MaterialCluster();
    MaterialCluster(const MaterialCluster&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x107000; }
    Ref* NewInstance() const override { return new MaterialCluster(); }
    static Ref* Create(int32_t n) { return MakeList<MaterialCluster>(n); }

    int32_t material = -1;  // -1 names no material
    int32_t vertexColor = 0, vertexSpecularColor = 0;
    UserDataHolder userData;
};

class CustomShader : public List, public Name {
public:
    CustomShader();
    CustomShader(const CustomShader&) = default;
    Ref* Clone() const override { return CloneListElement(*this); }
    int32_t GetType() const override { return 0x33000; }
    Ref* NewInstance() const override { return new CustomShader(); }
    static Ref* Create(int32_t n) { return MakeList<CustomShader>(n); }

    String fileName, techniqueName;
};

}  // namespace ZQR_CORE
