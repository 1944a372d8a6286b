-- Second Ardour process: the saved session reopened. The instrument must come back with the edited
-- parameter and play the bass drum as it did before the save.
--   ardour7-lua reopen_and_check.lua <script folder> <VST3|VST2> <session folder> <session name> <results file>

local folder, format, session_folder, session_name, results_path = arg[1], arg[2], arg[3], arg[4], arg[5]
local t = dofile (folder .. "/ardour_session_common.lua")
local plugin_type = t.plugin_type (format)

-- What the two measurements may differ by. A restored instrument plays the same hit; a lost edit
-- would be about 11 dB louder.
local kToleranceDb = 0.5

t.start_dummy_engine ()
t.check (load_session (session_folder, session_name) ~= nil, "the saved session did not load")

local track = Session:route_by_name (t.kTrackName)
t.check (not track:isnil (), "the reopened session has no track \"" .. t.kTrackName .. "\"")
local instrument = track:nth_plugin (0)
t.check (not instrument:isnil () and instrument:name () == t.kInstrumentName, "the reopened track lost its instrument")
t.check (instrument:to_insert ():plugin (0):get_info ().type == plugin_type, "the reopened instrument is not the " .. format)
local probe = track:nth_plugin (1)
t.check (not probe:isnil () and probe:name () == t.kProbeName, "the reopened track lost the probe")

-- Ardour gives the instrument back the state it saved (its state chunk) and then reads the
-- parameters from the instrument, so this is the instrument's own restored value.
local restored = t.get_parameter (instrument, t.kEditedParameter)
t.log (string.format ("%s: reopened, \"%s\" reads %.4f", format, t.kEditedParameter, restored))
t.check (math.abs (restored - t.kEditedParameterValue) < 1e-4, "\"" .. t.kEditedParameter .. "\" did not come back")

t.wait_for_probe (probe)
t.roll ()
local quiet_peak = t.measure (probe, t.kSilenceWindowMs)
t.check (quiet_peak < 1e-4, "the reopened instrument sounds before any note")

local saved_peak, saved_rms = t.read_results (results_path)
local midi_track = track:to_track ():to_midi_track ()
local first_peak = t.measure_bass_drum_hit (probe, midi_track)
t.check (first_peak > 0.001, "the reopened instrument does not sound")
local peak, rms = t.measure_bass_drum_hit (probe, midi_track)
t.log (string.format ("%s: bass drum hit: peak %.4f, RMS %.5f (before saving: peak %.4f, RMS %.5f)",
	format, peak, rms, saved_peak, saved_rms))
t.check (math.abs (t.db (peak / saved_peak)) < kToleranceDb, "the bass drum peak changed across save and reload")
t.check (math.abs (t.db (rms / saved_rms)) < kToleranceDb, "the bass drum level changed across save and reload")

t.stop ()
t.wait_for_patch_files ()
close_session ()
t.log (format .. ": session restored")
