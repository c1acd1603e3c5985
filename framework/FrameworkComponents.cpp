/*
 * Fills the component registry so that templates can create the framework's types by name, with
 * the engine's own registered first. Two entries pass a reader that fills the new component from
 * its template fields.
 */
#include "framework/FrameworkComponents.h"

#include "framework/KESInnerScrollRect.h"
#include "framework/KESLocalizationSystem.h"
#include "framework/KESPoolingGameManager.h"
#include "framework/KESSoundManagement.h"
#include "framework/KESView.h"
#include "platform/Template.h"
#include "platform/ui/UiComponents.h"

void RegisterFrameworkComponents() {
    engine::RegisterEngineComponents();
    using engine::ComponentRegistry;
    using engine::FieldReader;
    ComponentRegistry::Register<KESPoolingGameManager>("KESPoolingGameManager");
    ComponentRegistry::Register<KESInitView>("KESInitView", [](KESInitView& root, FieldReader& r) {
        // The table name starts as the default resource before the field is read. A table that
        // fails to load is reported, and CurrentView is still read.
        std::string table = KESViewInfoSystem::ResourceName;
        r.Read("ViewInfoSystem", table);
        if (!KESViewInfoSystem::Load(table, root.ViewInfoSystem)) r.Fail("ViewInfoSystem", "could not be read");
        r.ReadComponent<KESView>("CurrentView", root.CurrentView);
    });
    ComponentRegistry::Register<KESTextLocalization>("KESTextLocalization");
    ComponentRegistry::Register<KESInnerScrollRect>(
        "KESInnerScrollRect", [](KESInnerScrollRect& s, FieldReader& r) { engine::ui::BindScrollRect(s, r); });
    KESSoundManagement::Register();
}
