#pragma once
// Registers the framework's component types with the template registry (the
// engine's first): KESPoolingGameManager, KESInitView ("ViewInfoSystem" names
// the view table's resource, "CurrentView" the initial view's object),
// KESTextLocalization, KESInnerScrollRect and KESSoundManagement. Safe to
// call more than once.
void RegisterFrameworkComponents();
