#pragma once
// Builds game objects from the JSON data files under assets/ (nlohmann::json).
//
// ---- The file formats ----------------------------------------------------------------------
// Scene     assets/scenes/NAME.json        { "objects": [ OBJECT, ... ] }   the root objects
// Template  assets/templates/NAME.json     OBJECT                           one root object
//           assets/resources/NAME.json     (a template loaded by Resources::Load<GameObject>)
// Data      assets/data/.../NAME.json      { "type": "TextStyle", "fields": { FIELDS } }
//           (also in assets/resources/: a file whose top level has "type" is a data asset)
//           FIELDS are written like a component's; their references may name templates,
//           resources and assets, but not objects (a data file has none).
//
// OBJECT:
//   { "name": "Crate",                 required; not empty, no '/' (optional with "template")
//     "template": "Crate",             optional: the object is a copy of that template; the
//                                      keys below then change the copy: values given replace
//                                      the template's, a component whose type the copy already
//                                      has gets these field values, others and the children
//                                      are added
//     "tag": "Untagged",               optional, default "Untagged"
//     "layer": 0,                      optional, 0..31
//     "active": true,                  optional (the object's own active flag)
//     "position": [x, y] | [x, y, z],  optional, local to the parent, default [0, 0, 0]
//     "rotation": 0,                   optional, local, degrees about z
//     "scale": [x, y] | [x, y, z],     optional, default [1, 1, 1] (z stays 1 when left out)
//     "components": [ COMPONENT, ... ],
//     "children": [ OBJECT, ... ] }
//
// COMPONENT: { "type": "Rigidbody2D", "FieldName": value, ... }
//   "type" is the registered component name (its module's list); every other key is one
//   of that component's saved fields (its Fields(v) declaration, "enabled" included). Fields
//   left out keep the component's defaults. An unknown key is an error.
//
// Field values, by the field's C++ type:
//   bool true/false    int  an integer (32 bits)             std::string  "text"
//   float   a number from -3.4e38 to 3.4e38 (a float holds no more; 1e308 is an error)
//   Vector2 [x, y]     Vector3 [x, y] or [x, y, z]           Color [r, g, b] or [r, g, b, a], 0..1
//   enum    its value's name ("Fast") or its number (1)
//   std::vector<T>     [ value, ... ]
//   nested struct      { "Field": value, ... }   (unknown keys are errors here too)
//   Ref<T>             null, or one of:
//     { "ref": "PATH" }          an object of the same file. PATH is relative to the object
//                                that holds the component: "Child/Grandchild" goes down,
//                                ".." is the parent, "../Camera" a sibling, "." the object
//                                itself; "/Level/Camera" starts at the file's root objects.
//                                Above the root objects is the file's top level, so "../Camera"
//                                from a root object is another root object. A name matches the
//                                first child of that name. When T is a component, the object's
//                                first component that is a T.
//     { "template": "Crate" }    the template assets/templates/Crate.json (when T is a
//                                component: that component on the template's root)
//     { "resource": "FireWall" } assets/resources/FireWall.<ext>, loaded as a T
//     { "asset": "sprites/Flame" } any asset by its path inside assets/, loaded as a T
//   (for a component T, "resource" and "asset" name a template and take that component).
//   Template names are relative to assets/templates/, resource names to assets/resources/,
//   asset names to assets/; the extension may be left out. None may leave assets/ (no
//   absolute paths, no ".." that climbs out of it, no symlink that points outside).
//
// Every error names the file, the JSON path inside it and what was expected, e.g.
//   scenes/Generator.json: /objects/3/components/1/Lift: expected a number, got "high"
// and so does every error of the JSON reader itself (a syntax error names where the reader was):
//   scenes/Generator.json: /objects/3/position/0: the number 1e400 is too large to read
// ----------------------------------------------------------------------------------------------
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/asset_cache.h"
#include "platform/data/data_error.h"
#include "platform/data/data_file.h"
#include "platform/data/json_fields.h"
#include "platform/objects/game_object.h"

namespace ember {

// Builds the root objects of a parsed scene file into `scene` and, when `wake`, wakes them
// (Awake, OnEnable) once all of them exist; in the template scene they are only built
// (validation, tools). On any error nothing is left built: the result is empty and `errors`
// says why.
std::vector<GameObject*> BuildSceneObjects(const nlohmann::json& doc, const std::string& file,
                                           SceneId scene, AssetCache& cache, DataErrors& errors,
                                           bool wake = true);
// Wakes objects built with wake = false, roots in order.
void WakeSceneObjects(const std::vector<GameObject*>& roots);
// Builds a template file (one root object) as a template object; null on any error.
GameObject* BuildTemplate(const nlohmann::json& doc, const std::string& file, AssetCache& cache,
                          DataErrors& errors);

// The check of a scene file (`ember check`): built as the game builds it, in the template scene
// so that nothing runs, and destroyed again.
void CheckSceneFile(const nlohmann::json& doc, const std::string& file, AssetCache& cache,
                    DataErrors& errors);

// The GameObject loader of the asset cache: a template file.
LoadedAsset LoadTemplateFile(const std::filesystem::path& file, const std::string& name,
                             AssetCache& cache, DataErrors& errors);

}  // namespace ember
