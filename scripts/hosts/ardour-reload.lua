-- Run with ardour7-lua after ardour-session.lua, in a new process (the tool does not survive a second
-- session in one run): loads the saved session and prints Ferrovox's "Input" (0.8 expected).
local dir = os.getenv("FERROVOX_ARDOUR_SESSION") or "/tmp/ferrovox-ardour"
AudioEngine:set_backend("None (Dummy)", "", "")
local s = load_session(dir, "ferrovox")
assert(s, "load_session failed")
for r in s:get_routes():iter() do
  local p = r:nth_plugin(0)
  if not p:isnil() then
    print("reloaded", r:name(), p:display_name(), "Input:", ARDOUR.LuaAPI.get_processor_param(p, 23, true))
  end
end
