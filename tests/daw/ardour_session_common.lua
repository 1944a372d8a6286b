-- Helpers shared by the Ardour session scripts (run by ardour7-lua, Ardour's headless Lua session
-- tool). Everything here runs on the interpreter's own thread; Ardour processes audio on its
-- backend's thread meanwhile, so waits poll shared state instead of assuming timings.

local M = {}

-- The dummy backend: no sound card, no display, and audio processed in real time.
M.kSampleRate = 48000
M.kBlockFrames = 512

M.kTrackName = "Drums"
M.kProbeName = "Vantrix Output Probe"
M.kInstrumentName = "Vantrix"

-- The host parameter the tests edit, its default and the value they set. The bass drum's level
-- scales the bass drum hit, so the edit must show in the measured peak.
M.kEditedParameter = "BD level"
M.kEditedParameterDefault = 0.75
M.kEditedParameterValue = 0.2

-- General MIDI bass drum on the drum channel (10). Like the analog circuit it models, the bass drum
-- plays an instance's first hit differently from later ones (its start pitch and gain depend on the
-- previous hit), so the scripts compare only hits that follow another hit.
M.kBassDrumNote = 36
M.kDrumChannel = 9
M.kVelocity = 100

-- One hit per window. At the default decay the bass drum has fallen by about 36 dB after a second,
-- so a window holds its hit and what is left of the previous one hardly colours the next.
M.kHitWindowMs = 1000
M.kSilenceWindowMs = 300

function M.log (...)
	print (...)
	io.stdout:flush ()
end

function M.fail (message)
	error ("FAIL: " .. message, 0)
end

function M.check (condition, message)
	if not condition then
		M.fail (message)
	end
end

function M.sleep_ms (ms)
	ARDOUR.LuaAPI.usleep (math.floor (ms * 1000))
end

-- How long a wait for Ardour's threads may last before the test counts them as hung. Only a guard
-- against a hang: a wait usually ends within a few process cycles, but on a loaded machine
-- Ardour's threads and this one get the processors in turn with everything else. The shell
-- script's limit for a whole session run lies above it.
M.kPatienceMs = 60000

-- Polls `condition` every `poll_ms` (5 unless given) until it holds; fails with `what` when it
-- has not held after kPatienceMs of polling (at least that long on the clock: a loaded machine
-- sleeps longer).
function M.wait_until (condition, what, poll_ms)
	poll_ms = poll_ms or 5
	local waited = 0
	while not condition () do
		if waited >= M.kPatienceMs then
			M.fail ("timed out waiting for " .. what)
		end
		M.sleep_ms (poll_ms)
		waited = waited + poll_ms
	end
end

-- Ardour reads the MIDI patch files it ships (MIDNAM) on a thread of its own ("MIDNAMLoader") from
-- its start, and a process that ends while that thread still reads them reports an error parsing
-- one. A loaded machine makes the thread late, so a script waits for it to finish (it leaves this
-- process's list of threads) before it closes its session.
function M.wait_for_patch_files ()
	local stat = assert (io.open ("/proc/self/stat"))
	local pid = stat:read ("l"):match ("^(%d+)")
	stat:close ()
	M.wait_until (function ()
		local threads = io.popen ("cat /proc/" .. pid .. "/task/*/comm 2>/dev/null")
		local names = threads:read ("a")
		threads:close ()
		return names:find ("MIDNAMLoader", 1, true) == nil
	end, "Ardour to read its MIDI patch files", 100)
end

function M.start_dummy_engine ()
	local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
	M.check (backend and not backend:isnil (), "the \"None (Dummy)\" audio backend is missing")
	backend:set_device_name ("Silence")
	backend:set_sample_rate (M.kSampleRate)
	backend:set_buffer_size (M.kBlockFrames)
	M.check (AudioEngine:start (false) == 0, "the dummy audio engine did not start")
	M.check (AudioEngine:running (), "the dummy audio engine is not running")
end

-- Ardour's plug-in type for a format name given on the command line.
function M.plugin_type (format)
	if format == "VST3" then
		return ARDOUR.PluginType.VST3
	elseif format == "VST2" then
		return ARDOUR.PluginType.LXVST -- Linux VST2
	end
	M.fail ("unknown plug-in format " .. tostring (format))
end

-- Ardour's parameter number (port) of the input control whose label is `label`, and its control
-- index (see below); fails when the plug-in has none.
local function find_control (insert, label)
	local plugin = insert:to_insert ():plugin (0)
	local control = 0
	for j = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_is_control (j) then
			if plugin:parameter_is_input (j) and plugin:parameter_label (j) == label then
				return j, control
			end
			control = control + 1
		end
	end
	M.fail ("the instrument shows no parameter \"" .. label .. "\"")
end

-- The index Ardour's parameter calls take (the n-th control port) of the input control whose label
-- is `label`.
function M.control_index (insert, label)
	local _, control = find_control (insert, label)
	return control
end

-- How Ardour presents the input control labelled `label` (range, switch or not).
function M.control_descriptor (insert, label)
	local port = find_control (insert, label)
	local _, refs = insert:to_insert ():plugin (0):get_parameter_descriptor (port, ARDOUR.ParameterDescriptor ())
	return refs[2]
end

function M.get_parameter (insert, label)
	return ARDOUR.LuaAPI.get_processor_param (insert, M.control_index (insert, label), true)
end

function M.set_parameter (insert, label, value)
	M.check (ARDOUR.LuaAPI.set_processor_param (insert, M.control_index (insert, label), value),
		"Ardour refused to set \"" .. label .. "\"")
end

-- The instrument as Ardour's own plug-in host presents it (Ardour builds its VST2 host on a header
-- of its own, not on ours): MIDI in and out, its 50 outputs as 25 stereo pairs, the integer
-- parameters as switches and the continuous ones not, and for the VST2 the bypass it offers,
-- which Ardour switches through its own number for the bypass opcode.
M.kOutputPairs = 25
M.kSwitchParameters = { "LT/LC switch", "PCF Switch", "PCF Mode", "BD fx", "BD mute", "CH mute" }
M.kContinuousParameters = { "BD level", "Master Volume", "BD select" }

function M.check_what_ardour_sees (instrument, format)
	local insert = instrument:to_insert ()
	local plugin = insert:plugin (0)
	local info = plugin:get_info ()
	M.check (info.n_inputs:n_midi () == 1, "Ardour sees no MIDI input on the " .. format)
	M.check (info.n_outputs:n_midi () == 1, "Ardour sees no MIDI output on the " .. format)
	M.check (info.n_inputs:n_audio () == 0, "Ardour sees audio inputs on the " .. format)
	M.check (info.n_outputs:n_audio () == 2 * M.kOutputPairs,
		"Ardour sees " .. info.n_outputs:n_audio () .. " outputs on the " .. format)

	local audio = ARDOUR.DataType ("audio")
	for pair = 0, M.kOutputPairs - 1 do
		local left = plugin:describe_io_port (audio, false, 2 * pair)
		local right = plugin:describe_io_port (audio, false, 2 * pair + 1)
		M.check (left.group_channel == 0 and right.group_channel == 1 and left.group_name == right.group_name,
			string.format ("%s outputs %d and %d are not one stereo pair in Ardour (%s %d, %s %d)", format,
				2 * pair + 1, 2 * pair + 2, left.group_name, left.group_channel, right.group_name, right.group_channel))
	end

	for _, label in ipairs (M.kSwitchParameters) do
		local desc = M.control_descriptor (instrument, label)
		M.check (desc.toggled and desc.lower == 0 and desc.upper == 1,
			"Ardour does not show \"" .. label .. "\" of the " .. format .. " as a switch")
	end
	for _, label in ipairs (M.kContinuousParameters) do
		M.check (not M.control_descriptor (instrument, label).toggled,
			"Ardour shows \"" .. label .. "\" of the " .. format .. " as a switch")
	end

	if format == "VST2" then
		-- Ardour offers "Plugin Enable" for a VST2 plug-in only when the bypass opcode answers; the
		-- control is its parameter number 2^32 - 2.
		local bypass = Evoral.Parameter (ARDOUR.AutomationType.PluginAutomation, 0, 4294967294)
		local control = insert:to_automatable ():automation_control (bypass, false)
		M.check (control ~= nil and not control:isnil (), "Ardour cannot bypass the VST2 through the instrument")
	end
	M.log (string.format ("%s: Ardour sees MIDI in and out, %d stereo output pairs, switches and continuous parameters",
		format, M.kOutputPairs))
end

-- The probe's shared memory (see a-vantrix-output-probe.lua for the slots).
local function probe_memory (probe)
	return probe:to_insert ():plugin (0):to_luaproc ():shmem ()
end

-- Waits until the probe runs (the engine is processing the track).
function M.wait_for_probe (probe)
	local shm = probe_memory (probe)
	local first = shm:atomic_get_int (2)
	M.wait_until (function () return shm:atomic_get_int (2) >= first + 4 end,
		"the probe to run (is the track processing?)")
end

-- Measures the track's output over `window_ms` of audio: the next ones, or with `midi_track`, those
-- after a bass drum note played on it. Returns peak magnitude and RMS over every channel.
function M.measure (probe, window_ms, midi_track)
	local shm = probe_memory (probe)
	local window_frames = math.floor (window_ms * M.kSampleRate / 1000)
	-- With a note, the measurement has no end until the note is on its way.
	shm:atomic_set_int (7, midi_track and 0 or window_frames)
	local request = shm:atomic_get_int (0) + 1
	shm:atomic_set_int (0, request)
	M.wait_until (function () return shm:atomic_get_int (1) == request end,
		"the probe to start a measurement")
	local end_frame = window_frames
	if midi_track then
		-- The track takes the note in the first process cycle after it is sent, and the probe has
		-- counted the frames up to that cycle or past it, however late this thread gets the
		-- processor: a window that ends window_frames after them holds the hit and what follows it
		-- for window_ms, less one cycle at most.
		M.send_midi (midi_track, { 0x90 | M.kDrumChannel, M.kBassDrumNote, M.kVelocity })
		end_frame = shm:atomic_get_int (4) + window_frames
		shm:atomic_set_int (7, end_frame)
		M.sleep_ms (50)
		M.send_midi (midi_track, { 0x80 | M.kDrumChannel, M.kBassDrumNote, 0 })
	end
	-- Audio runs in real time; a loaded machine may run late, so wait for the frames, not the clock.
	M.wait_until (function () return shm:atomic_get_int (4) >= end_frame end,
		"the probe to measure " .. end_frame .. " frames")
	local values = shm:to_float (0):array ()
	local channels = shm:atomic_get_int (3)
	M.check (channels > 0, "the probe measured no channel")
	return values[6], math.sqrt (values[7] / (window_frames * channels))
end

-- Sends a MIDI message to the track's input, as a keyboard on its MIDI input would.
local parser = ARDOUR.RawMidiParser ()
function M.send_midi (midi_track, bytes)
	for _, byte in ipairs (bytes) do
		if parser:process_byte (byte) then
			midi_track:write_immediate_event (Evoral.EventType.MIDI_EVENT, parser:buffer_size (),
				parser:midi_buffer ())
		end
	end
end

-- One bass drum hit, measured: note on, held briefly, note off. Returns peak and RMS.
function M.measure_bass_drum_hit (probe, midi_track)
	return M.measure (probe, M.kHitWindowMs, midi_track)
end

function M.roll ()
	Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
	M.wait_until (function () return Session:transport_rolling () end, "the transport to roll")
end

function M.stop ()
	Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
	M.wait_until (function () return not Session:transport_rolling () end, "the transport to stop")
end

-- "<peak> <rms>" of a measurement, for the results file the second process compares against.
function M.write_results (path, peak, rms)
	local file = assert (io.open (path, "w"))
	file:write (string.format ("%.9g %.9g\n", peak, rms))
	file:close ()
end

function M.read_results (path)
	local file = io.open (path, "r")
	M.check (file ~= nil, "no results from the first session run at " .. path)
	local peak, rms = file:read ("n", "n")
	file:close ()
	M.check (peak ~= nil and rms ~= nil, "unreadable results in " .. path)
	return peak, rms
end

function M.db (ratio)
	return 20 * math.log (ratio, 10)
end

return M
