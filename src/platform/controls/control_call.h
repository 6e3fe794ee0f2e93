#pragma once
// ControlCall: what a control calls when it fires, set up in data instead of code: the method
// `method` (from the by-name method table, platform/objects/methods.h) of a component on the
// object `target`. `component` names the component's type; left empty, the first component of
// the object that has the method is called. The argument is fixed in the data (String, Int,
// Float, Bool), none, or the control's own new value (Value: a slider's float, a toggle's bool).
//
//   "onClickCalls": [ { "target": { "ref": "/Menu" }, "component": "Menus",
//                       "method": "OnClickedPauseSettings" } ]
#include <string>
#include <vector>

#include "platform/objects/game_object.h"
#include "platform/objects/methods.h"

namespace ember {

enum class CallArgument { None, String, Int, Float, Bool, Value };

}  // namespace ember
EMBER_ENUM_NAMES(ember::CallArgument, "None", "String", "Int", "Float", "Bool", "Value");
namespace ember {

struct ControlCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  CallArgument argument = CallArgument::None;
  std::string stringArgument;
  int intArgument = 0;
  float floatArgument = 0;
  bool boolArgument = false;

  // Calls it; false (with a warning naming `sender`) when the target is gone or has no such
  // method, or the argument does not fit. `value` stands for CallArgument::Value.
  bool Invoke(const Component& sender, const MethodArg* value) const;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("component", component);
    v("method", method);
    v("argument", argument);
    v("stringArgument", stringArgument);
    v("intArgument", intArgument);
    v("floatArgument", floatArgument);
    v("boolArgument", boolArgument);
  }
};

// Every call in order (one that fails does not stop the others).
void InvokeControlCalls(const std::vector<ControlCall>& calls, const Component& sender,
                        const MethodArg* value = nullptr);

// Lets `ember check` judge the calls set up in scenes, templates and resources.
void RegisterControlCallChecks();

}  // namespace ember
