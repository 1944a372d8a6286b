ardour {
	["type"]    = "dsp",
	name        = "Vantrix Bench Drum Notes",
	category    = "Utility",
	license     = "MIT",
	author      = "Vantrix benchmarks",
	description = [[Plays the benchmark's drum notes while the transport rolls and the measurement script has switched them on: the eleven parts' own notes on every sixteenth of the timeline at 120 bpm, each held for half a sixteenth, velocity 100 on MIDI channel 10 (what vantrix_processor_bench's notes cases send). Everything else on its MIDI input is dropped.]]
}

-- Shared memory, written and read by the measurement script through
-- proc:to_insert():plugin(0):to_luaproc():shmem(). Slots are 32-bit, counted from 0:
--   int 0  1: play the notes while the transport rolls; 0: silent
--   int 1  process cycles run since the script was configured
--   int 2  note-ons sent
--   int 3  when the last cycle ran: Ardour's monotonic clock in microseconds, modulo 10^9 (the
--          measurement script compares the tracks' to see which runs first in a cycle)
local kSlots = 4

-- The parts' own notes (BD SD LT MT HT RS CP CB CY OH CH), as the instrument maps them.
local kNotes = { 35, 38, 41, 45, 50, 37, 39, 49, 51, 46, 44 }
local kVelocity = 100
local kChannel = 9 -- MIDI channel 10, counted from 0
local kBpm = 120
local kStepsPerBeat = 4
local kNoteLengthSteps = 0.5

local step_samples = 0
local cycles = 0
local notes_sent = 0

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 } }
end

function dsp_init (rate)
	step_samples = rate * 60 / kBpm / kStepsPerBeat
	self:shmem ():allocate (kSlots)
	self:shmem ():clear ()
end

local function round (x)
	return math.floor (x + 0.5)
end

function dsp_run (_, _, n_samples)
	local shm = self:shmem ()
	local count = 0
	local function send (time, status, note, velocity)
		count = count + 1
		midiout[count] = { time = time, data = { status, note, velocity } }
	end

	if shm:atomic_get_int (0) ~= 0 and Session:transport_rolling () then
		local block_start = Session:transport_sample ()
		local block_end = block_start + n_samples
		-- From the step before the block: its note-offs may fall into the block.
		local step = math.max (0, math.floor (block_start / step_samples) - 1)
		while true do
			local on = round (step * step_samples)
			if on >= block_end then
				break
			end
			local off = round ((step + kNoteLengthSteps) * step_samples)
			if on >= block_start then
				for _, note in ipairs (kNotes) do
					send (on - block_start + 1, 0x90 | kChannel, note, kVelocity)
				end
				notes_sent = notes_sent + #kNotes
			end
			if off >= block_start and off < block_end then
				for _, note in ipairs (kNotes) do
					send (off - block_start + 1, 0x80 | kChannel, note, 0)
				end
			end
			step = step + 1
		end
	end

	cycles = cycles + 1
	shm:atomic_set_int (3, ARDOUR.LuaAPI.monotonic_time () % 1000000000)
	shm:atomic_set_int (1, cycles)
	shm:atomic_set_int (2, notes_sent)
end
