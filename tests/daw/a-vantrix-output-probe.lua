ardour {
	["type"]    = "dsp",
	name        = "Vantrix Output Probe",
	category    = "Utility",
	license     = "MIT",
	author      = "Vantrix tests",
	description = [[Passes its audio through unchanged and measures it for the session tests: the peak, the sum of squares and the frames counted since the last reset request, published in shared memory. Ardour's own meters do not run without its editor, so the tests read this instead.]]
}

-- Shared memory, read and written by the session script through
-- proc:to_insert():plugin(0):to_luaproc():shmem(). Slots are 32-bit, counted from 0:
--   int   0  reset request: the session script raises it to start a new measurement
--   int   1  the last reset request the probe has acted on (written at the end of each cycle)
--   int   2  process cycles run since the probe was configured
--   int   3  audio channels measured
--   int   4  frames measured since the last reset
--   float 5  peak magnitude since the last reset, over every channel
--   float 6  sum of the squared samples since the last reset, over every channel
--   int   7  frames a measurement covers (0: no limit yet); read every cycle, so the session
--            script may set it while the measurement runs
-- A measurement covers exactly the frames asked for, however late the session script reads it.
local kSlots = 8

function dsp_ioconfig ()
	-- Any channel count, passed straight through.
	return { { audio_in = -1, audio_out = -1 } }
end

-- Process thread only.
local peak = 0
local sum_of_squares = 0 -- a Lua number (double): no precision lost over many cycles
local frames = 0
local handled_request = 0
local cycles = 0

function dsp_init (rate)
	self:shmem ():allocate (kSlots)
	self:shmem ():clear ()
end

function dsp_run (ins, outs, n_samples)
	local shm = self:shmem ()
	local request = shm:atomic_get_int (0)
	if request ~= handled_request then
		handled_request = request
		peak = 0
		sum_of_squares = 0
		frames = 0
	end

	local frame_limit = shm:atomic_get_int (7)
	local measured = n_samples
	if frame_limit > 0 then
		measured = math.max (0, math.min (n_samples, frame_limit - frames))
	end
	for c = 1, #ins do
		if ins[c] ~= outs[c] then
			ARDOUR.DSP.copy_vector (outs[c], ins[c], n_samples)
		end
		local samples = ins[c]:array ()
		for i = 1, measured do
			local v = samples[i]
			sum_of_squares = sum_of_squares + v * v
			if v > peak then
				peak = v
			elseif -v > peak then
				peak = -v
			end
		end
	end
	frames = frames + measured
	cycles = cycles + 1

	local values = shm:to_float (0):array ()
	values[6] = peak -- Lua arrays count from 1: float slot 5
	values[7] = sum_of_squares
	shm:atomic_set_int (4, frames)
	shm:atomic_set_int (3, #ins)
	shm:atomic_set_int (2, cycles)
	shm:atomic_set_int (1, handled_request)
end
