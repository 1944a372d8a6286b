-- One Ardour process (ardour7-lua, the dummy backend: 48 kHz, 512-sample cycles, real time): a new
-- session with a MIDI track playing the Vantrix VST3 and, unless left out, a second one playing
-- AVLDrums (the "Black Pearl Drumkit" LV2), each fed by the bench's drum-note script. For each phase
-- the plug-in inserts' own timing statistics are reset, the phase runs for the asked number of
-- seconds of audio, and what Ardour measured is printed: microseconds per cycle, mean, min, max and
-- standard deviation.
--   ardour7-lua measure_in_ardour.lua <tests/daw folder> <session folder> <seconds> <with AVLDrums: 1|0>
--                                     <phases, comma-separated: stopped,rolling,busy>

local common_folder, session_folder, seconds, with_avldrums, phase_list =
	arg[1], arg[2], tonumber (arg[3]), arg[4] == "1", arg[5]
local t = dofile (common_folder .. "/ardour_session_common.lua")

local kNotesScript = "Vantrix Bench Drum Notes"
local kAvlDrumsName = "Black Pearl Drumkit"
-- Audio before each phase's measurement: the transport settles, the sound starts.
local kSettleSeconds = 2

t.check (seconds and seconds > 0, "the seconds to measure are missing")

t.start_dummy_engine ()
t.check (create_session (session_folder, "vantrix-bench", t.kSampleRate) ~= nil, "no session created")

-- A MIDI track with `info` as its instrument and the drum-note script in front of it.
local function add_drum_track (name, info)
	t.check (not info:isnil (), "Ardour does not list " .. name .. " (was it scanned?)")
	local tracks = Session:new_midi_track (
		ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1), ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2),
		true, info, nil, nil, 1, name, ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
	t.check (tracks:size () == 1, "no MIDI track for " .. name)
	local track = tracks:front ()
	local notes = ARDOUR.LuaAPI.new_luaproc (Session, kNotesScript)
	t.check (not notes:isnil (), "the drum-note script was not found")
	t.check (track:add_processor_by_index (notes, 0, nil, true) == 0, "the drum-note script could not be added")
	local instrument = track:nth_plugin (1)
	t.check (not instrument:isnil () and instrument:to_insert ():plugin (0):get_info ().name == info.name,
		name .. " is not right after the drum-note script")
	return {
		name = name,
		insert = instrument:to_insert (),
		notes = notes:to_insert ():plugin (0):to_luaproc ():shmem (),
	}
end

-- Created first, so the graph runs it first in each cycle.
local tracks = { add_drum_track ("Vantrix", ARDOUR.LuaAPI.new_plugin_info ("Vantrix", ARDOUR.PluginType.VST3)) }
if with_avldrums then
	tracks[#tracks + 1] = add_drum_track ("AVLDrums", ARDOUR.LuaAPI.new_plugin_info (kAvlDrumsName, ARDOUR.PluginType.LV2))
end
t.log (string.format ("session: %d Hz, %d-sample cycles, %d process thread(s), tracks:%s", t.kSampleRate,
	Session:get_block_size (), ARDOUR.config ():get_processor_usage (),
	(function () local s = "" for _, track in ipairs (tracks) do s = s .. " " .. track.name end return s end) ()))

-- Waits for `frames` of audio, counted by the drum-note script's cycles (they run whether the
-- transport rolls or not); a loaded machine may run late, so it waits for audio, not the clock.
-- Meanwhile it looks (every 5 ms) at which track's script ran first in a cycle, where it catches
-- both tracks in the same one; returns how often the first track was first, and how many looks
-- caught both.
local function wait_for_audio (frames)
	local first_track = tracks[1].notes
	local start = first_track:atomic_get_int (1)
	local cycles = math.ceil (frames / Session:get_block_size ())
	local limit_ms = math.floor (4000 * frames / t.kSampleRate) + 10000
	local waited_ms = 0
	local first, seen = 0, 0
	while first_track:atomic_get_int (1) - start < cycles do
		t.check (waited_ms < limit_ms, "timed out waiting for " .. cycles .. " process cycles")
		if #tracks > 1 then
			-- Two times less than half a cycle apart are of one cycle (otherwise the script read
			-- them while the cycle was between the tracks).
			local a, b = first_track:atomic_get_int (3), tracks[2].notes:atomic_get_int (3)
			if math.abs (a - b) < 500000 * Session:get_block_size () / t.kSampleRate then
				seen = seen + 1
				if a <= b then
					first = first + 1
				end
			end
		end
		t.sleep_ms (5)
		waited_ms = waited_ms + 5
	end
	return first, seen
end

local function set_notes (on)
	for _, track in ipairs (tracks) do
		track.notes:atomic_set_int (0, on and 1 or 0)
	end
end

local phases = {
	stopped = { rolling = false, notes = false, what = "idle, transport stopped" },
	rolling = { rolling = true, notes = false, what = "idle, transport rolling" },
	busy = { rolling = true, notes = true, what = "busy: 11 notes on every 16th" },
}

for phase_name in string.gmatch (phase_list, "[^,]+") do
	local phase = phases[phase_name]
	t.check (phase ~= nil, "unknown phase " .. phase_name)
	-- The transport goes on from where it is: the notes fall on every sixteenth wherever it plays,
	-- and a locate right after a stop would meet the transport still winding down.
	set_notes (phase.notes)
	if phase.rolling and not Session:transport_rolling () then
		t.roll ()
	elseif not phase.rolling and Session:transport_rolling () then
		t.stop ()
	end
	wait_for_audio (kSettleSeconds * t.kSampleRate)

	local sent = tracks[1].notes:atomic_get_int (2)
	for _, track in ipairs (tracks) do
		track.insert:clear_stats ()
	end
	local first, seen = wait_for_audio (seconds * t.kSampleRate)
	local notes_sent = tracks[1].notes:atomic_get_int (2) - sent

	for _, track in ipairs (tracks) do
		local ok, stats = track.insert:get_stats (0, 0, 0, 0)
		t.check (ok, "Ardour has no timing statistics for " .. track.name)
		-- min, max, mean, deviation, in microseconds per cycle
		t.log (string.format ("RESULT %-8s %-10s mean %7.1f  min %6d  max %6d  dev %7.1f  us per %d-sample cycle  (%s; %d notes)",
			phase_name, track.name, stats[3], stats[1], stats[2], stats[4], Session:get_block_size (), phase.what,
			notes_sent))
	end
	if seen > 0 then
		t.log (string.format ("RESULT %-8s %s ran before %s in %d of %d looks (about two a cycle)", phase_name,
			tracks[1].name, tracks[2].name, first, seen))
	end
end

if Session:transport_rolling () then
	t.stop ()
end
set_notes (false)
close_session ()
