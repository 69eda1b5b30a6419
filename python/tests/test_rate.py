"""aircooler.rate: a cooler given in SI units, rated as the tool rates the
same cooler given by --rate in English units; bad values refused naming the
key; a case dict's own "rate" rated by size."""

import json
import math

import pytest

import aircooler
from aircooler import CaseError, Cooler
from conftest import ROOT, run_tool

NAPHTHA = ROOT / "examples" / "naphtha-cooler.json"

# 2 bays of 14 ft (4.2672 m) by 40 ft (12.192 m), 4 rows in 4 passes, 500
# ft/min (2.54 m/s) of standard air.
GIVEN = "bays=2,bayWidth=14ft,tubeLength=40ft,tubeRows=4,tubePasses=4,faceVelocity=500"
COOLER = Cooler(bays=2, bay_width=4.2672, tube_length=12.192, tube_rows=4, tube_passes=4, face_velocity=2.54)

# The exact definitions: 1 ft = 0.3048 m, 1 lb = 0.45359237 kg, 1 BTU =
# 1055.05585262 J, T K = (T F + 459.67) x 5/9, 1 hp = 745.69987158227022 W.
FT = 0.3048
LB_H = 0.45359237 / 3600.0
BTU_H = 1055.05585262 / 3600.0
HP = 745.69987158227022


def kelvin(fahrenheit):
    return (fahrenheit + 459.67) * 5.0 / 9.0


def close(a, b):
    return math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-12)


def test_rate_in_si_is_the_tools_rating_in_english_units():
    status, out, err = run_tool("--report", "--json", "--rate", GIVEN, NAPHTHA)
    assert status in (0, 1), err
    english = json.loads(out)["rated"]
    rated = aircooler.rate(str(NAPHTHA), COOLER).rated
    for field, key in [("number_of_bays", "numberOfBays"), ("tube_rows", "tubeRows"), ("tube_passes", "tubePasses"),
                       ("fans_per_bay", "fansPerBay"), ("binding_limit", "bindingLimit")]:
        assert getattr(rated, field) == english[key], field
    assert close(rated.bay_width, english["bayWidthFt"] * FT)
    assert close(rated.tube_length, english["tubeLengthFt"] * FT)
    assert close(rated.face_velocity, english["faceVelocityFtMin"] * FT / 60.0)
    assert close(rated.air_flow, english["airFlowLbH"] * LB_H)
    assert close(rated.air_outlet_temperature, kelvin(english["airOutletTemperatureF"]))
    assert close(rated.capacity_ratio, english["capacityRatio"])
    assert close(rated.excess_area_percent, english["excessAreaPercent"])
    assert rated.limit_use.keys() == english["limitUse"].keys()
    for name, use in english["limitUse"].items():
        assert close(rated.limit_use[name], use), name
    check = english["check"]
    assert close(rated.check.capacity, check["capacityBtuH"] * BTU_H)
    assert close(rated.check.bare_area, check["bareAreaFt2"] * FT * FT)
    assert close(rated.check.total_fan_power, check["totalFanPowerHp"] * HP)
    assert [finding.code for finding in rated.check.findings] == [finding["code"] for finding in check["findings"]]
    assert rated.quantities.fans_total == english["quantities"]["fansTotal"] == 4
    assert close(rated.quantities.capital_cost, english["quantities"]["capitalCost"])
    # The English twin holds the tool's figures (to the rounding of the SI texts given).
    assert close(aircooler.rate(str(NAPHTHA), COOLER).rated_english.air_flow, english["airFlowLbH"])


@pytest.mark.parametrize("cooler, message", [
    (Cooler(bays=0, bay_width=4.2672, tube_length=12.192, tube_rows=4, tube_passes=4, face_velocity=2.54),
     "rate.bays: expected a whole number from 1 to 100"),
    (Cooler(bays=2, bay_width=4.2672, tube_length=12.192, tube_rows=4, tube_passes=3, face_velocity=2.54),
     "rate.tubePasses: 3 passes in 4 rows; the check rates 1 pass, one row per pass, or 2 passes in 4 rows"),
    (Cooler(bays=2, bay_width=4.2672, tube_length=12.192, tube_rows=4, tube_passes=4, face_velocity=2.54,
            air_flow=270.0), "rate: give faceVelocity or airFlow, not both"),
    (Cooler(bays=2, bay_width=4.2672, tube_length=12.192, tube_rows=4, tube_passes=4),
     'rate: the key "faceVelocity" or "airFlow" is missing'),
    (Cooler(bays=2, bay_width=40.0, tube_length=12.192, tube_rows=4, tube_passes=4, face_velocity=2.54),
     "rate.bayWidth: expected a length from 1 ft to 100 ft"),
])
def test_a_bad_cooler_is_refused_naming_the_key(cooler, message):
    with pytest.raises(CaseError) as refused:
        aircooler.rate(aircooler.example(), cooler)
    assert str(refused.value) == message


def test_a_case_dicts_own_rate_is_rated_and_no_rate_rates_nothing():
    case = aircooler.example()
    assert aircooler.size(case).rated is None
    # 270 kg/s of air, 3 fans a bay given.
    given = Cooler(bays=2, bay_width=4.2672, tube_length=12.192, tube_rows=4, tube_passes=4, air_flow=270.0,
                   fans_per_bay=3)
    rated = aircooler.size(dict(case, rate=given.to_dict())).rated
    assert rated.fans_per_bay == 3 and close(rated.air_flow, 270.0)
    assert rated == aircooler.rate(case, given).rated
