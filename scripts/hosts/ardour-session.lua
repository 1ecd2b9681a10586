-- Run with ardour7-lua (Debian's headless Ardour 7): creates a session with one stereo audio track,
-- inserts Ferrovox (found through LXVST_PATH), lists its parameters, sets "Input" to 0.8, plays the
-- dummy backend's sine wave through it for three seconds, prints the track's peak and saves.
-- The session folder is $FERROVOX_ARDOUR_SESSION (default /tmp/ferrovox-ardour); it is replaced.
local dir = os.getenv("FERROVOX_ARDOUR_SESSION") or "/tmp/ferrovox-ardour"
os.execute("rm -rf '" .. dir .. "'")
local backend = AudioEngine:set_backend("None (Dummy)", "", "")
assert(backend, "no dummy backend")
backend:set_device_name("Sine Wave")
local s = create_session(dir, "ferrovox", 48000)
assert(s, "create_session failed")
local tracks = s:new_audio_track(2, 2, nil, 1, "Audio", ARDOUR.PresentationInfo.max_order,
                                 ARDOUR.TrackMode.Normal, true)
local track = tracks:front()
local p = ARDOUR.LuaAPI.new_plugin(s, "Ferrovox", ARDOUR.PluginType.LXVST, "")
assert(not p:isnil(), "Ferrovox not found: check LXVST_PATH and run ardour-vst-scanner -f")
assert(track:add_processor_by_index(p, 0, nil, true), "insert failed")
local plugin = p:to_insert():plugin(0)
print("plugin:", plugin:name(), "parameters:", plugin:parameter_count())
for i = 0, plugin:parameter_count() - 1 do
  print(i, plugin:parameter_label(i), ARDOUR.LuaAPI.get_processor_param(p, i, true))
end
ARDOUR.LuaAPI.set_processor_param(p, 23, 0.8)
for i = 1, 2 do track:input():audio(i - 1):connect("system:capture_" .. i) end
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
s:request_transport_speed(1.0, ARDOUR.TransportRequestSource.TRS_UI)
os.execute("sleep 3")
local meter = track:peak_meter()
print("track peak dBFS:", meter:meter_level(0, ARDOUR.MeterType.MeterPeak),
      meter:meter_level(1, ARDOUR.MeterType.MeterPeak))
print("dsp load %:", AudioEngine:get_dsp_load())
s:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
os.execute("sleep 1")
s:save_state("", false, false, false, false, false)
close_session()
print("saved", dir)
