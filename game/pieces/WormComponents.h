#pragma once
// Template registration of the worm's component types: "TUVObject",
// "TUVApple", "TUVPieceOfWorm", "TUVWormHeadPiece", "TUVWormBodyPiece" and
// "TUVWorm". Call once before the first worm template is copied (the engine's
// own types come from engine::RegisterEngineComponents).
//
// Fields, as a template writes them:
//   TUVObject / TUVApple  "TypeObject": "Worm" | "Apple" | "Earth" | "Rock" | "Gate" | "Thorn" | "None"
//   TUVPieceOfWorm        the TUVObject fields, "HeadPiece" and "BodyPiece" (paths of objects that
//                         carry those components), "Tail" (an object path), "_speed",
//                         "_rotaSpeed" (seconds), "pieceOfWorm": "None" | "Head" | "Body" | "Tail"
//   TUVWormHeadPiece      "NormalMode", "BlockMode", "SeeAppleMode" (object paths)
//   TUVWormBodyPiece      "SpriteMasks" (paths of SpriteMask objects), "Bodys" (image names per
//                         shape), "CircleBase", "SquareBase" (object paths), "CircleTrans",
//                         "SquareTrans" (object paths per shape), "currentBody"
//   TUVWorm               no fields
namespace engine {
class FieldReader;
}
class TUVObject;
class TUVPieceOfWorm;

void RegisterWormComponents();
// "TUVObject" and "TUVApple" alone (the worm's and the pieces' registrations
// both call it).
void RegisterObjectComponents();

// The field binders of the two piece bases, for subclasses registered
// elsewhere (a rock is a TUVPieceOfWorm).
void BindTUVObjectFields(TUVObject& object, engine::FieldReader& reader);
void BindTUVPieceOfWormFields(TUVPieceOfWorm& piece, engine::FieldReader& reader);
