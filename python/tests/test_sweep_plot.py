"""The shipped sweep example runs and writes a PNG that shows a chart."""

import subprocess
import sys

import matplotlib.image

from conftest import ROOT

# figsize (8, 7) inches at 100 dots per inch, as the example draws it.
EXPECTED_SHAPE = (700, 800)


def test_sweep_plot_writes_a_chart(tmp_path):
    output = tmp_path / "sweep.png"
    run = subprocess.run([sys.executable, str(ROOT / "python" / "examples" / "sweep_plot.py"), str(output)],
                         capture_output=True, text=True, cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    assert "25 of 25 temperatures sized" in run.stdout
    pixels = matplotlib.image.imread(output)
    assert pixels.shape[:2] == EXPECTED_SHAPE
    # Not blank: the three lines are drawn in their colours on the white page.
    colours = {tuple(pixel) for pixel in pixels.reshape(-1, pixels.shape[2])[::7]}
    assert len(colours) > 50
    red = (pixels[..., 0] > 0.7) & (pixels[..., 1] < 0.3) & (pixels[..., 2] < 0.3)
    blue = (pixels[..., 2] > 0.6) & (pixels[..., 0] < 0.3)
    green = (pixels[..., 1] > 0.5) & (pixels[..., 0] < 0.3) & (pixels[..., 2] < 0.3)
    assert red.sum() > 500 and blue.sum() > 200 and green.sum() > 500
