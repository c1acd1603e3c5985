/*
 * Builds objects from JSON templates and checks what comes out: object tree, component fields,
 * references and error messages. A test component with a field of each kind it needs is registered
 * by name, so the templates can fill it through the same reader that the engine's own components
 * use. The registry, the log, the resource folders and the template cache are reached through
 * static calls and outlive a single test, while the scene belongs to one test. Tests therefore
 * register types and clear the log first, and those that read templates from a folder initialise
 * the application and then empty the cache before loading.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "support/TempDir.h"

using namespace engine;
using nlohmann::json;

namespace {
enum class Kind { Small, Large };

// Target for the field readers: a number, a float, a text, an enum, an object reference, a
// component reference and a list of references. It also records what Awake saw, since a value
// bound too late would look correct by the time a test reads it.
class Holder : public Component {
public:
    int count = 0;
    float speed = 0.0f;
    std::string label;
    Kind kind = Kind::Small;
    ObjectRef target;
    Handle<SpriteRenderer> sprite;
    std::vector<ObjectRef> parts;
    bool awakeSawFields = false;
    int awakes = 0;

protected:
    void Awake() override {
        ++awakes;
        // True when the values of kWorm were already bound, references included. An override such
        // as count 3 makes it false, so the flag means something just for an unchanged worm.
        awakeSawFields = count == 7 && target && sprite;
    }
};

// Ties the JSON names to the members; a key that is not read here counts as an unknown field. It
// runs before every test of the fixture, so registering the same name again has to be harmless.
void RegisterHolder() {
    // Static, so the captureless lambda below can use the table, and so it still exists when a
    // template is read long after this function has returned.
    static constexpr std::pair<const char*, Kind> kKinds[] = {{"Small", Kind::Small}, {"Large", Kind::Large}};
    ComponentRegistry::Register<Holder>("Holder", [](Holder& h, FieldReader& r) {
        r.Read("count", h.count);
        r.Read("speed", h.speed);
        r.Read("label", h.label);
        r.ReadEnum<Kind>("kind", h.kind, kKinds);
        r.ReadObject("target", h.target);
        r.ReadComponent("sprite", h.sprite);
        r.ReadObjects("parts", h.parts);
    });
}

// The Holder sits on the root and points at objects that come later in the text, so its references
// can be resolved only once the children exist. Paths start at the object that carries the
// component: "." is the worm itself, and "Visual" given for a sprite means the SpriteRenderer on
// that child.
const char* kWorm = R"({
  "name": "Worm", "position": [1, 2, 0], "rotation": 90,
  "components": [
    {"type": "Holder", "count": 7, "speed": 0.18, "label": "head", "kind": "Large",
     "target": "Visual/Face", "sprite": "Visual", "parts": [".", "Visual", "Visual/Face"]}
  ],
  "children": [
    {"name": "Visual", "scale": [2, 2],
     "components": [{"type": "SpriteRenderer", "image": "art/body", "sortingOrder": 3, "color": "#ff000080"}],
     "children": [
       {"name": "Face", "active": false,
        "components": [{"type": "SpriteRenderer", "image": "art/face", "flipX": true}]}
     ]}
  ]
})";

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        RegisterHolder();
        // The log is shared between tests, and counts of errors would otherwise include those of
        // an earlier test.
        Log::Clear();
    }
    Scene scene;
};
}  // namespace

TEST_F(TemplateTest, CopiesObjectsComponentsFieldsAndInnerReferences) {
    GameObject& parent = scene.CreateObject("Board");
    parent.SetLocalPosition({10, 0, 0});
    const json tree = json::parse(kWorm);
    GameObject* a = Templates::Instantiate(scene, tree, "Objects/Worm", &parent);
    // A second copy from the same tree, so that a reference leading into the wrong copy can be
    // told from a right one.
    GameObject* b = Templates::Instantiate(scene, tree, "Objects/Worm", &parent);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);

    EXPECT_EQ(a->Parent(), &parent);
    // The template's position is local to the parent: 10 + 1 = 11 in x.
    EXPECT_EQ(a->Position(), (Vector3{11, 2, 0}));
    EXPECT_FLOAT_EQ(a->LocalEulerZ(), 90.0f);
    GameObject* visual = a->FindChild("Visual");
    GameObject* face = a->FindChild("Visual/Face");
    ASSERT_TRUE(visual && face);
    // Two numbers are enough for a scale; z stays 1.
    EXPECT_EQ(visual->LocalScale(), (Vector3{2, 2, 1}));
    EXPECT_FALSE(face->ActiveSelf());

    auto* sprite = visual->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->image, "art/body");
    EXPECT_EQ(sprite->sortingOrder, 3);
    // The last two hex digits are the alpha: 0x80 is 128 of 255, about 0.502.
    EXPECT_NEAR(sprite->color.a, 128.0f / 255.0f, 1e-6);
    EXPECT_TRUE(face->GetComponent<SpriteRenderer>()->flipX);

    auto* h = a->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 7);
    EXPECT_FLOAT_EQ(h->speed, 0.18f);
    EXPECT_EQ(h->label, "head");
    EXPECT_EQ(h->kind, Kind::Large);
    // References point into this copy, never into the other one.
    EXPECT_EQ(h->target.Get(), face);
    EXPECT_EQ(h->sprite.Get(), sprite);
    ASSERT_EQ(h->parts.size(), 3u);
    // The path "." resolves to the object that holds the component.
    EXPECT_EQ(h->parts[0].Get(), a);
    EXPECT_EQ(h->parts[2].Get(), face);
    EXPECT_EQ(b->GetComponent<Holder>()->target.Get(), b->FindChild("Visual/Face"));
    EXPECT_TRUE(h->awakeSawFields) << "Awake ran before the fields were bound";
    EXPECT_EQ(h->awakes, 1);
}

TEST_F(TemplateTest, BadTemplatesAreReportedByName) {
    struct Case {
        const char* tree;
        // False when the whole copy is refused and null comes back; true when the object is still
        // made and the bad field is merely reported.
        bool instantiates;
        // A part of the expected error text, not the whole of it.
        const char* message;
    };
    // A wrong field value or name leaves the object standing, while an unknown or missing
    // component type, or a bad pose, refuses the copy. The large numbers each pass a different
    // limit: 10000000000 is beyond 32 bits, 18446744073709551615 fits just an unsigned 64-bit
    // integer, and 1e39 is a valid double but too large for a float.
    const Case cases[] = {
        {R"({"name": "X", "components": [{"type": "Wobbler"}]})", false, "unknown component type \"Wobbler\""},
        {R"({"name": "X", "components": [{"type": "Holder", "colour": 1}]})", true, "unknown field \"colour\""},
        {R"({"name": "X", "components": [{"type": "Holder", "count": "many"}]})", true, "field \"count\" of Holder"},
        {R"({"name": "X", "components": [{"type": "Holder", "target": "Nope"}]})", true, "\"Nope\", which is not"},
        {R"({"name": "X", "components": [{"type": "Holder", "kind": "Huge"}]})", true, "no value \"Huge\""},
        {R"({"name": "X", "children": [{"components": [{}]}]})", false, "has no \"type\""},
        // Values out of range are errors naming the field, never a wrapped or undefined number.
        {R"({"name": "X", "components": [{"type": "Holder", "count": 10000000000}]})", true,
         "field \"count\" of Holder: 10000000000 is outside -2147483648 to 2147483647"},
        {R"({"name": "X", "components": [{"type": "Holder", "count": 18446744073709551615}]})", true,
         "field \"count\" of Holder: 18446744073709551615 is outside"},
        {R"({"name": "X", "components": [{"type": "Holder", "speed": 1e300}]})", true,
         "field \"speed\" of Holder: 1e+300 is too large for a number here"},
        {R"({"name": "X", "components": [{"type": "SpriteRenderer", "color": [1, 1e39, 0]}]})", true,
         "field \"color\" of SpriteRenderer: must be"},
        {R"({"name": "X", "position": [1e300, 0]})", false, "\"position\" of X must be"},
        {R"({"name": "X", "rotation": -1e200})", false, "\"rotation\" of X must be a number of degrees"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tree);
        // Without this a message from an earlier case could satisfy the checks of this one.
        Log::Clear();
        // Cases that instantiate leave their object in the shared scene, so the count is compared
        // with the one just before, not with zero.
        const size_t before = scene.ObjectCount();
        GameObject* made = Templates::Instantiate(scene, json::parse(c.tree), "Objects/Bad");
        EXPECT_EQ(made != nullptr, c.instantiates);
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Template \"Objects/Bad\""));
        EXPECT_TRUE(Log::Contains(LogLevel::Error, c.message));
        if (!c.instantiates) {
            EXPECT_EQ(scene.ObjectCount(), before) << "a failed copy left objects behind";
        }
    }
}

TEST_F(TemplateTest, ObjectsNestedTooDeeplyAreRefusedNotRecursedInto) {
    // As deep as a file may be: a million levels would otherwise exhaust the stack.
    const auto nested = [](int depth) {
        json tree = {{"name", "Leaf"}};
        // Each pass wraps the tree in one more parent, so nested(32) is 33 objects with the leaf
        // 32 levels below the root. json::array keeps the single child a list; bare braces around
        // one value may be taken as the value itself.
        for (int i = 0; i < depth; ++i) tree = {{"name", "N"}, {"children", json::array({tree})}};
        return tree;
    };
    Log::Clear();
    const size_t before = scene.ObjectCount();
    EXPECT_EQ(Templates::Instantiate(scene, nested(1000), "Objects/Deep"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "lies more than 32 levels deep"));
    EXPECT_EQ(scene.ObjectCount(), before);
    // The limit itself is still allowed.
    EXPECT_NE(Templates::Instantiate(scene, nested(32), "Objects/Deep"), nullptr);
}

TEST_F(TemplateTest, LoadsTemplatesByResourceNameOnce) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "content/Objects/Worm.json", kWorm);
    // The stray brace is on the second line, which the error message has to name.
    testing_support::WriteFile(dir / "content/Objects/Broken.json", "{\"name\": \"B\",\n \"children\": [}\n");
    ASSERT_TRUE(Application::Init({dir / "data", dir / "content", "en"}));
    // The cache may still hold a template of the same name from another test's folder.
    Templates::ClearCache();
    ASSERT_NE(Templates::Instantiate(scene, "Objects/Worm"), nullptr);
    // With the file gone, the next copy can come from nowhere but the cache.
    std::filesystem::remove(dir / "content/Objects/Worm.json");
    EXPECT_NE(Templates::Instantiate(scene, "Objects/Worm"), nullptr) << "the parsed template is kept";

    EXPECT_EQ(Templates::Instantiate(scene, "Objects/Broken"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"Objects/Broken\" is not valid JSON at line 2"));
    EXPECT_EQ(Templates::Instantiate(scene, "Objects/Missing"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "missing resource \"Objects/Missing\""));

    // A tree handed out stays whole when the cache lets go of it.
    const std::shared_ptr<const json> tree = Templates::Load("Objects/Worm");
    ASSERT_NE(tree, nullptr);
    // The shared pointer is now what keeps the tree alive, so it can still be read and
    // instantiated below.
    Templates::ClearCache();
    EXPECT_EQ((*tree)["name"], "Worm");
    EXPECT_NE(Templates::Instantiate(scene, *tree, "Objects/Worm"), nullptr);
    EXPECT_EQ(Templates::Load("Objects/Worm"), nullptr) << "gone from the folder, and no longer cached";
}

TEST_F(TemplateTest, PlacedTemplatesTakeTheirOverridesAndKeepTheirOwnReferences) {
    testing_support::TempDir dir;
    testing_support::WriteFile(dir / "content/Objects/Worm.json", kWorm);
    // Places itself, which would never end if it were followed.
    testing_support::WriteFile(dir / "content/Objects/Loop.json", R"({"template": "Objects/Loop"})");
    ASSERT_TRUE(Application::Init({dir / "data", dir / "content", "en"}));
    Templates::ClearCache();
    // An override names a component by path and type; without a path it means the root of the
    // placed template. Left changes one field on the face and one on the root, while Right changes
    // no field and adds a child.
    const json pair = json::parse(R"({
      "name": "Pair",
      "children": [
        {"template": "Objects/Worm", "name": "Left", "position": [5, 0, 0],
         "overrides": [{"path": "Visual/Face", "type": "SpriteRenderer", "fields": {"image": "art/other"}},
                       {"type": "Holder", "fields": {"count": 3}}]},
        {"template": "Objects/Worm", "name": "Right", "children": [{"name": "Extra"}]}
      ]})");
    GameObject* root = Templates::Instantiate(scene, pair, "pair");
    ASSERT_NE(root, nullptr);
    GameObject* left = root->FindChild("Left");
    GameObject* right = root->FindChild("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->LocalPosition(), (Vector3{5, 0, 0}));
    EXPECT_EQ(right->LocalPosition(), (Vector3{1, 2, 0}));  // the placed template's own pose
    EXPECT_EQ(left->FindChild("Visual/Face")->GetComponent<SpriteRenderer>()->image, "art/other");
    EXPECT_EQ(right->FindChild("Visual/Face")->GetComponent<SpriteRenderer>()->image, "art/face");
    EXPECT_EQ(left->GetComponent<Holder>()->count, 3);
    // Right is placed after Left from the same template, so an override written into the shared
    // tree would show here as 3.
    EXPECT_EQ(right->GetComponent<Holder>()->count, 7);
    // References stay inside each placed copy.
    EXPECT_EQ(left->GetComponent<Holder>()->target.Get(), left->FindChild("Visual/Face"));
    EXPECT_EQ(right->GetComponent<Holder>()->target.Get(), right->FindChild("Visual/Face"));
    EXPECT_NE(right->FindChild("Extra"), nullptr);

    // Type and fields are in order, so the path alone can be what fails.
    const json wrongPath = json::parse(
        R"({"template": "Objects/Worm", "overrides": [{"path": "Nope", "type": "Holder", "fields": {}}]})");
    EXPECT_EQ(Templates::Instantiate(scene, wrongPath, "wrong"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "\"Nope\" is not in \"Objects/Worm\""));
    // Wrong shapes: a path that is no text, an override without fields, overrides that are no
    // list, a template name that is no text, and children that are no list.
    for (const char* bad : {R"({"template": "Objects/Worm", "overrides": [{"path": 3, "type": "Holder", "fields": {}}]})",
                            R"({"template": "Objects/Worm", "overrides": [{"type": "Holder"}]})",
                            R"({"template": "Objects/Worm", "overrides": {"type": "Holder"}})",
                            R"({"template": 5})", R"({"template": "Objects/Worm", "children": 1})"}) {
        Log::Clear();
        EXPECT_EQ(Templates::Instantiate(scene, json::parse(bad), "bad"), nullptr) << bad;
        EXPECT_GE(Log::Count(LogLevel::Error), 1) << bad;
    }
    EXPECT_EQ(Templates::Instantiate(scene, "Objects/Loop"), nullptr);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "places \"Objects/Loop\" inside itself"));
    // Leaves no templates from this temporary folder for later tests.
    Templates::ClearCache();
}
