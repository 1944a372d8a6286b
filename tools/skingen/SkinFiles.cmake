# Our default skin: the folder the skin generator draws it into, and its files there. The build
# embeds exactly these; the generator checks that it wrote the same list.
set(VANTRIX_SKIN_DIR ${CMAKE_BINARY_DIR}/generated-skin)
set(VANTRIX_SKIN_FILES
    Coal-Medium.skn
    Coal-Medium/background.png
    Coal-Medium/knob.png
    Coal-Medium/knob-large.png
    Coal-Medium/selector.png
    Coal-Medium/machine.png
    Coal-Medium/mute.png
    Coal-Medium/fx.png
    Coal-Medium/switch.png
    Coal-Medium/lane.png
    Coal-Medium/step-light.png
    Coal-Medium/step-dark.png
    Coal-Medium/led.png
    Coal-Medium/digits.png
    Coal-Medium/rocker.png
    Coal-Medium/start.png
    Coal-Medium/lamp-key.png
    Coal-Medium/options.png
    Coal-Medium/pattern.png)
