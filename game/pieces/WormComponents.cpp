/*
 * Registers the worm's component types and the plain board objects under their template names,
 * together with the functions that read their fields. The binders build on each other: the one for
 * segments calls the one for objects, so the shared field is read in one place.
 * RegisterWormComponents runs RegisterObjectComponents first, so one call covers both groups.
 */
#include "game/pieces/WormComponents.h"

#include <utility>

#include "game/pieces/TUVObject.h"
#include "game/pieces/TUVPieceOfWorm.h"
#include "game/pieces/TUVWorm.h"
#include "platform/Render.h"
#include "platform/Template.h"

namespace {

// These strings are what templates contain, so renaming one here means changing the templates that
// use it.
constexpr std::pair<const char*, EnumObject> kObjects[] = {
    {"None", EnumObject::None},   {"Worm", EnumObject::Worm}, {"Apple", EnumObject::Apple},
    {"Earth", EnumObject::Earth}, {"Rock", EnumObject::Rock}, {"Gate", EnumObject::Gate},
    {"Thorn", EnumObject::Thorn},
};

constexpr std::pair<const char*, EnumPieceOfWorm> kRoles[] = {
    {"None", EnumPieceOfWorm::None},
    {"Head", EnumPieceOfWorm::Head},
    {"Body", EnumPieceOfWorm::Body},
    {"Tail", EnumPieceOfWorm::Tail},
};

}  // namespace

void BindTUVObjectFields(TUVObject& object, engine::FieldReader& reader) {
    reader.ReadEnum<EnumObject>("TypeObject", object.TypeObject, kObjects);
}

void BindTUVPieceOfWormFields(TUVPieceOfWorm& piece, engine::FieldReader& reader) {
    // Reads the inherited field first, so a binder for a segment subclass needs to call just this
    // function.
    BindTUVObjectFields(piece, reader);
    reader.ReadComponent("HeadPiece", piece.HeadPiece);
    reader.ReadObject("Tail", piece.Tail);
    reader.ReadComponent("BodyPiece", piece.BodyPiece);
    // For a rock this value lasts until TUVRock::Start sets 0.19; that method leaves _rotaSpeed
    // alone.
    reader.Read("_speed", piece._speed);
    reader.Read("_rotaSpeed", piece._rotaSpeed);
    reader.ReadEnum<EnumPieceOfWorm>("pieceOfWorm", piece.pieceOfWorm, kRoles);
}

void RegisterObjectComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<TUVObject>("TUVObject", &BindTUVObjectFields);
    // The lambda adapts the binder: a function taking TUVObject& has a different pointer type from
    // one taking TUVApple&, although the call inside converts the reference.
    ComponentRegistry::Register<TUVApple>("TUVApple",
                                          [](TUVApple& a, engine::FieldReader& r) { BindTUVObjectFields(a, r); });
}

void RegisterWormComponents() {
    using engine::ComponentRegistry;
    using engine::FieldReader;
    RegisterObjectComponents();
    ComponentRegistry::Register<TUVPieceOfWorm>("TUVPieceOfWorm", &BindTUVPieceOfWormFields);
    ComponentRegistry::Register<TUVWormHeadPiece>("TUVWormHeadPiece", [](TUVWormHeadPiece& h, FieldReader& r) {
        r.ReadObject("NormalMode", h.NormalMode);
        r.ReadObject("BlockMode", h.BlockMode);
        r.ReadObject("SeeAppleMode", h.SeeAppleMode);
    });
    ComponentRegistry::Register<TUVWormBodyPiece>("TUVWormBodyPiece", [](TUVWormBodyPiece& b, FieldReader& r) {
        r.ReadComponents<engine::SpriteMask>("SpriteMasks", b.SpriteMasks);
        r.Read("Bodys", b.Bodys);
        r.ReadObject("CircleBase", b.CircleBase);
        r.ReadObjects("CircleTrans", b.CircleTrans);
        r.ReadObject("SquareBase", b.SquareBase);
        r.ReadObjects("SquareTrans", b.SquareTrans);
        // The shape number handed to ShowShape when the neck code releases a body; that code
        // treats 1 as a left turn and 2 as a right turn.
        r.Read("currentBody", b.currentBody);
    });
    // Has no binder, since its segments and callbacks are supplied at run time by board control.
    ComponentRegistry::Register<TUVWorm>("TUVWorm");
}
