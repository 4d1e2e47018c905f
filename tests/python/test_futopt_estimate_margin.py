"""Futopt.query_estimate_margin end to end against the fake broker: the request frame byte
for byte (symbols mapped through the product tables, night markets sent as day markets),
the checks made before anything is sent, the reply in both forms and its failures."""
import datetime

import pytest

import _zelto_kiv as z
from fake_broker import Reply, frames
from frames_helpers import futopt_common, logged_in, request_frame

PASSWORD = "Margin-pw-5120"
OPRN = "WktXBFTXAcc"
YEAR = datetime.date.today().year
Y = str(YEAR % 10)


class Session:
    def __init__(self, sdk, broker, accounts):
        self.sdk, self.broker = sdk, broker
        self.stock = next(a for a in accounts if a.account_type == "stock")
        self.futopt = next(a for a in accounts if a.account_type == "futopt")


@pytest.fixture
def session(fake_broker, cert_fixtures):
    # Option products with other strike scales: 3 (a fraction) and 0 (no strike text).
    options = fake_broker.scenario.products["2"] + [
        {"txsy": "TEO", "symb": "TEO", "sptp": 3, "orsy": "", "type": 2},
        {"txsy": "TZO", "symb": "TZO", "sptp": 0, "orsy": "", "type": 2}]
    fake_broker.scenario.products.update({"2": options, "32": options})
    fake_broker.script(OPRN, Reply(body=frames.ok_body(
        OPRN, XBFTXACC={"date": "20240408", "curr": "NTD", "joco500": 179000,
                        "jodo500": None})))
    fx = cert_fixtures["legacy"]
    yield from logged_in(fake_broker, fx, PASSWORD,
                         lambda sdk, accounts: Session(sdk, fake_broker, accounts))


def order(symbol, market=z.FutOptMarketType.Future, side=z.BSAction.Buy, lot=2, price="20000",
          symbol2=None, side2=None, user_def=None):
    return z.FutOptOrder(market, z.FutOptPriceType.Limit, z.TimeInForce.ROD,
                         z.FutOptOrderType.New, side, symbol, buy_sell2=side2, symbol2=symbol2,
                         lot=lot, price=price, user_def=user_def)


def expected_frame(frame, own):
    return request_frame("ICPXBF", frame, OPRN, futopt_common(_oxtp="600", mark="TAIMEX", **own))


FUT, OPT = z.FutOptMarketType.Future, z.FutOptMarketType.Option


@pytest.mark.parametrize("kw, own", [
    # Futures: the trading code becomes the product symbol; price and user_def stay home.
    (dict(symbol="TXFD" + Y, user_def="abcdefghijklmn"),
     {"lino": "1", "losh": "1", "symb": "FITX", "exdt": "%d04" % YEAR, "txsh": 2}),
    (dict(symbol="TXFD" + Y, market=z.FutOptMarketType.FutureNight, side=z.BSAction.Sell),
     {"lino": "1", "losh": "2", "symb": "FITX", "exdt": "%d04" % YEAR, "txsh": 2}),
    (dict(symbol="TXFD" + Y, symbol2="MXFE" + Y, side2=z.BSAction.Sell),
     {"lino": "1", "losh": "1", "symb": "FITX", "exdt": "%d04" % YEAR, "txsh": 2,
      "sesy": "FIMTX", "seed": "%d05" % YEAR, "sels": "2"}),
    # Options keep their symbol; the strike text is strike / scale * 10.
    (dict(symbol="TXO18000E" + Y, market=z.FutOptMarketType.OptionNight),
     {"lino": "2", "losh": "1", "symb": "TXO", "exdt": "%d05" % YEAR, "txsh": 2,
      "capu": "1", "stpr": "18000"}),
    (dict(symbol="TEO20000Q" + Y, market=OPT, symbol2="TXO18000E" + Y, side2=z.BSAction.Sell),
     {"lino": "2", "losh": "1", "symb": "TEO", "exdt": "%d05" % YEAR, "txsh": 2,
      "capu": "2", "stpr": "66666.664", "sesy": "TXO", "secp": "1", "sesp": "18000",
      "seed": "%d05" % YEAR, "sels": "2"}),
    # A zero strike scale sends no strike text (never "inf").
    (dict(symbol="TZO18000E" + Y, market=OPT),
     {"lino": "2", "losh": "1", "symb": "TZO", "exdt": "%d05" % YEAR, "txsh": 2,
      "capu": "1"}),
])
def test_request_frame_byte_for_byte(session, kw, own):
    result = session.sdk.futopt.query_estimate_margin(session.futopt, order(**kw))
    assert result.is_success, result.message
    frame = session.broker.wait_frames(1, OPRN)[-1]
    assert frame.raw == expected_frame(frame, own)
    assert frame.signature is None


@pytest.mark.parametrize("body, expected", [
    ({"date": "20240408", "curr": "NTD", "joco500": 179000, "jodo500": None},
     ("20240408", "NTD", 179000.0)),
    (["20240409", "USD", None, 500], ("20240409", "USD", -500.0)),
    ({"date": "20240410", "curr": "NTD", "jodo5000": 9}, ("20240410", "NTD", 0.0)),
])
def test_reply_in_both_forms(session, body, expected):
    session.broker.script(OPRN, Reply(body=frames.ok_body(OPRN, XBFTXACC=body)), once=True)
    result = session.sdk.futopt.query_estimate_margin(session.futopt, order("TXFD" + Y))
    assert result.is_success, result.message
    m = result.data
    assert type(m).__name__ == "EstimateMargin"
    assert (m.date, m.currency, m.estimate_margin) == expected
    assert type(m.estimate_margin) is float


def test_printed_form(session):
    m = session.sdk.futopt.query_estimate_margin(session.futopt, order("TXFD" + Y)).data
    assert repr(m) == str(m) == ('EstimateMargin {\n    date: "20240408",\n'
                                 '    currency: "NTD",\n    estimate_margin: 179000.0,\n}')


@pytest.mark.parametrize("body, message", [
    (frames.ok_body(OPRN), "查無資料"),
    (frames.ok_body(OPRN, XBFTXACC={"date": "20240408"}), "missing field `curr`"),
    (frames.ok_body(OPRN, XBFTXACC={"curr": "NTD", "joco500": "1500"}),
     'invalid type: string "1500", expected f64'),
    (frames.ok_body(OPRN, XBFTXACC=["20240408", "NTD", 1]),
     "invalid length 3, expected struct EstimateMarginInner with 4 elements"),
    (frames.ok_body(OPRN, XBFTXACC=None),
     "invalid type: null, expected struct EstimateMarginInner"),
    (frames.failed_body(OPRN, "保證金試算失敗"), "保證金試算失敗"),
])
def test_reply_failures_and_the_sdk_stays_usable(session, body, message):
    session.broker.script(OPRN, Reply(body=body), once=True)
    futopt = session.sdk.futopt
    result = futopt.query_estimate_margin(session.futopt, order("TXFD" + Y))
    assert (result.is_success, result.message, result.data) == (False, message, None)
    assert futopt.query_estimate_margin(session.futopt, order("TXFD" + Y)).is_success


def test_checks_before_sending(session):
    q = session.sdk.futopt.query_estimate_margin
    cases = [
        (session.stock, order("TXFD" + Y), "帳號類別錯誤"),
        (session.futopt, order("TXFD" + Y, lot=0), "Quantity must >= 1, input is 0"),
        (session.futopt, order("TXFD" + Y, price=None), "Must Provide Price"),
        (session.futopt, order("", price="1"),
         "Symbol should not be null and empty. Please recheck the symbol input."),
        (session.futopt, order("ZZZD" + Y), "Symbol Name error"),
        (session.futopt, order("TXFD" + Y, symbol2="ZZZE" + Y, side2=z.BSAction.Sell),
         "Symbol Name error"),
        (session.futopt, order("ZZO18000E" + Y, market=OPT), "Symbol Name error"),
    ]
    for account, o, message in cases:
        result = q(account, o)
        assert (result.is_success, result.message) == (False, message)
    assert session.broker.frames() == []
    assert session.sdk.logout() is True
    assert q(session.futopt, order("TXFD" + Y, lot=0)).message == "Not Login Error"
    assert q(session.stock, order("TXFD" + Y)).message == "帳號類別錯誤"


def test_signature_and_argument_errors(session):
    futopt = session.sdk.futopt
    assert type(futopt).query_estimate_margin.__text_signature__ == "($self, account, order)"
    assert futopt.query_estimate_margin.__doc__.splitlines()[0] == "Query symbol require margin"
    with pytest.raises(TypeError, match="^argument 'order': "):
        futopt.query_estimate_margin(session.futopt, z.Order(
            z.BSAction.Buy, "2330", 1000, z.MarketType.Common, z.PriceType.Limit,
            z.TimeInForce.ROD, z.OrderType.Stock, price="580"))
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'order'"):
        futopt.query_estimate_margin(session.futopt)
    assert session.broker.frames() == []
