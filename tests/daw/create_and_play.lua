-- First Ardour process: a new session on the dummy backend with one MIDI track playing Vantrix,
-- notes sent while the transport rolls, the output measured by our probe before and after a host
-- parameter edit, and the session saved with the instrument's state.
--   ardour7-lua create_and_play.lua <script folder> <VST3|VST2> <session folder> <session name> <results file>

local folder, format, session_folder, session_name, results_path = arg[1], arg[2], arg[3], arg[4], arg[5]
local t = dofile (folder .. "/ardour_session_common.lua")
local plugin_type = t.plugin_type (format)

t.start_dummy_engine ()
t.check (create_session (session_folder, session_name, t.kSampleRate) ~= nil, "no session created")

-- The scanner's index is all Ardour knows of the plug-in: it only loads plug-ins it has a cache for.
local info = ARDOUR.LuaAPI.new_plugin_info (t.kInstrumentName, plugin_type)
t.check (not info:isnil (), "Ardour does not list the " .. format .. " instrument (did the scan index it?)")

-- A MIDI track with the instrument, stereo out: notes reach an instrument only on a MIDI track.
local tracks = Session:new_midi_track (
	ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
	true, info, nil, nil, 1, t.kTrackName, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal,
	true, false)
t.check (tracks:size () == 1, "no MIDI track created")
local track = tracks:front ()
local instrument = track:nth_plugin (0)
t.check (not instrument:isnil () and instrument:name () == t.kInstrumentName, "the track has no instrument")
t.check (instrument:to_insert ():plugin (0):get_info ().type == plugin_type, "the instrument is not the " .. format)
t.check (instrument:output_streams ():n_audio () == 2, "the instrument feeds "
	.. instrument:output_streams ():n_audio () .. " channels to the track, not its stereo main output")
t.check_what_ardour_sees (instrument, format)

-- The probe right after the instrument, before the fader.
local probe = ARDOUR.LuaAPI.new_luaproc (Session, t.kProbeName)
t.check (not probe:isnil (), "the probe script was not found")
t.check (track:add_processor_by_index (probe, 1, nil, true) == 0, "the probe could not be added")
t.wait_for_probe (probe)

local initial = t.get_parameter (instrument, t.kEditedParameter)
t.log (string.format ("%s: \"%s\" reads %.4f", format, t.kEditedParameter, initial))
t.check (math.abs (initial - t.kEditedParameterDefault) < 1e-4, "unexpected default of \"" .. t.kEditedParameter .. "\"")

t.roll ()
local midi_track = track:to_track ():to_midi_track ()

local quiet_peak = t.measure (probe, t.kSilenceWindowMs)
t.log (string.format ("%s: rolling without notes: peak %.3g", format, quiet_peak))
t.check (quiet_peak < 1e-4, "the instrument sounds before any note")

-- The first hit (see ardour_session_common.lua) shows that notes sound; the second is the reference.
local first_peak = t.measure_bass_drum_hit (probe, midi_track)
t.log (string.format ("%s: first bass drum hit: peak %.4f", format, first_peak))
t.check (first_peak > 0.01, "the bass drum note does not sound")
local peak, rms = t.measure_bass_drum_hit (probe, midi_track)
t.log (string.format ("%s: bass drum hit: peak %.4f, RMS %.5f", format, peak, rms))
t.check (peak > 0.01, "the second bass drum note does not sound")

t.set_parameter (instrument, t.kEditedParameter, t.kEditedParameterValue)
local edited = t.get_parameter (instrument, t.kEditedParameter)
t.check (math.abs (edited - t.kEditedParameterValue) < 1e-4, "\"" .. t.kEditedParameter .. "\" reads back " .. edited)

-- Two hits at the new value: the second follows a hit of its own kind, as in the reopened session.
t.measure_bass_drum_hit (probe, midi_track)
local edited_peak, edited_rms = t.measure_bass_drum_hit (probe, midi_track)
t.log (string.format ("%s: after \"%s\" = %.2f: peak %.4f, RMS %.5f (%.1f dB)", format, t.kEditedParameter,
	t.kEditedParameterValue, edited_peak, edited_rms, t.db (edited_rms / rms)))
t.check (edited_peak > 0.001, "the bass drum is silent after the edit")
t.check (t.db (edited_rms / rms) < -3, "lowering \"" .. t.kEditedParameter .. "\" did not lower the bass drum")

t.stop ()
t.check (Session:save_state ("", false, false, false, false, false) == 0, "the session was not saved")
t.write_results (results_path, edited_peak, edited_rms)
t.wait_for_patch_files ()
close_session ()
t.log (format .. ": session saved")
