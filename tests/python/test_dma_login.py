"""CoreSDK.dma_login end to end against the fake broker: the settings file, the one
unsigned request byte for byte, the accounts registered for the login address, the
session (clerk "32801" in later requests) only after that check, and the failure texts
and events."""
import gc
import queue

import pytest

import _zelto_kiv as z
from fake_broker import Reply, frames

DMA = "AthPWDAUTHN"
PRODUCTS = "GetNFOMacomExt"
PASSWORD = "Dma-pw-6620"
PERSONAL_ID = "A123456789"
LOGIN_IP = "10.1.2.3"
NO_TRADE_ACCOUNT = ("無簽署完成API使用風險暨聲明書帳號，請與營業員聯絡；"
                    "若正進行簽署流程並測試連線中，此訊息表連線測試成功，使用權限將應於次日開通")
NO_DMA_IP = "您無申請DMA權限或與申請IP不符，請與營業員聯絡"


def account(ptid, domn=1, chmm_21=LOGIN_IP, chmm_30=None, chst_25=0, mode=0, comp=6460):
    return {"comp": comp, "ptid": ptid, "domn": domn, "mode": mode, "chmm_21": chmm_21,
            "chmm_30": chmm_30, "chst_25": chst_25, "name": "王小明"}


def dma_answer(accounts, lmor="https://gateway//" + LOGIN_IP, **info):
    """Scripts the reply of the DMA login: the person's record and the accounts."""
    personal = {"ptid": PERSONAL_ID, "lmor": lmor, "ausq": 1, **info}
    if lmor is None:
        del personal["lmor"]
    members = {"XPSAUTHN": personal}
    if accounts is not None:
        members["XPPPARTYS"] = {"XPPPARTYS": accounts}
    return Reply(body=frames.ok_body(DMA, count=len(accounts or []), **members))


STANDARD = [account("9801234"), account("8801234", domn=2, comp=8880)]


@pytest.fixture
def settings(tmp_path):
    """The settings file in the working directory (each test has its own)."""
    path = tmp_path / "dma_setting.json"
    path.write_text("{}")
    return path


class Events:
    def __init__(self):
        self.q = queue.Queue()

    def __call__(self, code, text):
        self.q.put((code, text))

    def codes_until(self, code, timeout=10.0):
        seen = []
        while not seen or seen[-1] != code:
            seen.append(self.q.get(timeout=timeout)[0])
        return seen


def accounts_of(result):
    return [(a.name, a.branch_no, a.account, a.account_type) for a in result.data]


def test_dma_login_sends_one_unsigned_request_and_returns_the_registered_accounts(
        sdk, fake_broker, settings):
    fake_broker.script(DMA, dma_answer(STANDARD + [account("7", chmm_21="10.1.2.4")]))
    result = sdk.dma_login(PERSONAL_ID, PASSWORD)
    assert (result.is_success, result.message) == (True, None), result.message
    assert accounts_of(result) == [("王小明", "6460", "9801234", "stock"),
                                   ("王小明", "8880", "8801234", "futopt")]
    (frame,) = fake_broker.frames(DMA)
    assert frame.raw == ('{"_oprn":"AthPWDAUTHN","_requestID":"0"}'
                         '{"_clid":"Varnu_Py_API,2.1.1","_json":1,"auin":"%s","auno":0,'
                         '"clerk":"32801","ptid":"%s"}' % (PASSWORD, PERSONAL_ID))
    assert frame.signature is None
    # The product lists follow a successful login.
    assert len(fake_broker.wait_frames(4, PRODUCTS)) == 4


def test_dma_login_after_a_certificate_login_is_still_unsigned_and_sets_clerk_32801(
        sdk, fake_broker, settings, cert_fixtures):
    fx = cert_fixtures["legacy"]
    assert sdk.login(fx.personal_id, PASSWORD, str(fx.path)).is_success
    fake_broker.script(DMA, dma_answer(STANDARD))
    result = sdk.dma_login(PERSONAL_ID, PASSWORD)
    assert result.is_success, result.message
    (frame,) = fake_broker.frames(DMA)
    assert frame.signature is None and "_sign" not in frame.payload
    fake_broker.clear_frames()

    stock = result.data[0]
    order = z.Order(z.BSAction.Buy, "2330", 1000, z.MarketType.Common, z.PriceType.Limit,
                    z.TimeInForce.ROD, z.OrderType.Stock, price="580")
    assert sdk.stock.place_order(stock, order).is_success
    assert sdk.stock.get_order_results(stock).is_success
    assert sdk.stock.filled_history(stock).is_success
    common_part = [f for f in fake_broker.frames() if "domn" in f.payload]
    assert {f.oprn for f in common_part} == {"SetXBFTXOrd", "GetXBFTXOrd", "GetXBFTXFIL"}
    assert all(f.payload["clerk"] == "32801" for f in common_part)
    # The certificate of the earlier login still signs the orders.
    assert fake_broker.frames("SetXBFTXOrd")[0].signature.ok


@pytest.mark.parametrize("text, message", [
    (None, "The DMA settint file location my be wrong ./dma_setting.json"),
    (b"{\"a\": ", "parse error at line 1, column 7: syntax error while parsing value - "
                  "unexpected end of input; expected '[', '{', or a literal"),
    (b"", "parse error at line 1, column 1: syntax error while parsing value - "
          "unexpected end of input; expected '[', '{', or a literal"),
    (b"{\"a\": \"\xff\"}", "Cert file read error"),
    (b"[" * 100000, "parse error at line 1, column 100001: syntax error while parsing "
                    "value - unexpected end of input; expected '[', '{', or a literal"),
    (b"[1, {\"deep\": [null]}]", None),
    (b" 7 ", None),
])
def test_settings_file(sdk, fake_broker, tmp_path, text, message):
    if text is not None:
        (tmp_path / "dma_setting.json").write_bytes(text)
    fake_broker.script(DMA, dma_answer(STANDARD))
    result = sdk.dma_login(PERSONAL_ID, PASSWORD)
    if message is None:
        assert result.is_success, result.message
        return
    assert (result.is_success, result.message, result.data) == (False, message, None)
    assert fake_broker.frames(DMA) == []  # nothing is sent before the file is read


def test_settings_file_that_is_a_folder(sdk, fake_broker, tmp_path):
    (tmp_path / "dma_setting.json").mkdir()
    result = sdk.dma_login(PERSONAL_ID, PASSWORD)
    assert (result.is_success, result.message) == (False, "Cert file read error")
    assert fake_broker.frames(DMA) == []


@pytest.mark.parametrize("accounts, lmor, message, kept", [
    # chmm_21 absent, chmm_30 the login address: kept.
    ([account("1", chmm_21=None, chmm_30=LOGIN_IP)], None, None, ["1"]),
    # Exact comparison: a trailing blank or another letter case never matches.
    ([account("1", chmm_21=LOGIN_IP + " ")], None, NO_DMA_IP, []),
    ([account("1", chmm_21="Host-A")], "x//host-a", NO_DMA_IP, []),
    ([account("1", chmm_21="Host-A"), account("2", chmm_30="Host-A")], "x//Host-A", None,
     ["1", "2"]),
    # The address after the last "//".
    ([account("1", chmm_21="b")], "a//x//b", None, ["1"]),
    # Usable accounts are looked for first.
    ([account("1", mode=10000), account("2", domn=3), account("3", chst_25=1),
      account("4", chst_25=None)], None, NO_TRADE_ACCOUNT, []),
    ([account("1", mode=10000), account("2", chmm_21="10.9.9.9")], None, NO_DMA_IP, []),
    # Without a login address nothing else is looked at.
    (STANDARD, "", "Login Error, 您的登入IP不符，請聯絡營業員", []),
    (STANDARD, "no-address", "Login Error, 您的登入IP不符，請聯絡營業員", []),
    (None, "", "Login Error, 您的登入IP不符，請聯絡營業員", []),
    (None, None, "查無資料", []),
    ([{"comp": "6460", "ptid": "1", "domn": 1, "mode": 0, "name": "n"}], None,
     "回傳格式解析失敗, 原因 invalid type: string \"6460\", expected f64 請洽所屬營業員", []),
])
def test_account_selection_and_its_failures(sdk, fake_broker, settings, accounts, lmor,
                                            message, kept):
    if lmor is None:
        reply = dma_answer(accounts)
    elif lmor == "":
        reply = dma_answer(accounts, lmor=None)
    else:
        reply = dma_answer(accounts, lmor=lmor)
    fake_broker.script(DMA, reply)
    events = Events()
    sdk.set_on_event(events)
    result = sdk.dma_login(PERSONAL_ID, PASSWORD)
    if message is None:
        assert result.is_success, result.message
        assert [a.account for a in result.data] == kept
        return
    assert (result.is_success, result.message, result.data) == (False, message, None)
    # No session: no logged-in event and no product lists.
    assert fake_broker.frames(PRODUCTS) == []
    assert sdk.logout() is True
    assert "200" not in events.codes_until("302")


def test_a_failed_address_check_opens_no_session(sdk, fake_broker, settings):
    fake_broker.script(DMA, dma_answer([account("1")]), once=True)
    stock = sdk.dma_login(PERSONAL_ID, PASSWORD).data[0]
    assert sdk.logout() is True
    fake_broker.wait_connections(0)
    fake_broker.script(DMA, dma_answer([account("1", chmm_21="10.9.9.9")]), once=True)
    assert sdk.dma_login(PERSONAL_ID, PASSWORD).message == NO_DMA_IP
    fake_broker.clear_frames()
    queried = sdk.stock.get_order_results(stock)
    assert (queried.is_success, queried.message) == (False, "Not Login Error")
    assert fake_broker.frames() == []


def test_refused_request_reports_login_failed_when_the_connection_ends(
        sdk, fake_broker, settings):
    events = Events()
    sdk.set_on_event(events)
    fake_broker.script(DMA, Reply(body=frames.failed_body(DMA, "密碼錯誤")))
    result = sdk.dma_login(PERSONAL_ID, PASSWORD)
    assert (result.is_success, result.message) == (False, "Login Error, 密碼錯誤")
    assert fake_broker.frames(PRODUCTS) == []
    fake_broker.close_all()
    seen = events.codes_until("303")
    assert "200" not in seen and "300" not in seen


def test_unreadable_reply_is_a_login_error(sdk, fake_broker, settings):
    fake_broker.script(DMA, Reply(body=frames.ok_body(DMA, XPSAUTHN={"lmor": "a//b"})))
    result = sdk.dma_login(PERSONAL_ID, PASSWORD)
    assert (result.is_success, result.message) == (False, "Login Error")


def test_password_change_notice_and_logged_in_event(sdk, fake_broker, settings, capfd):
    events = Events()
    sdk.set_on_event(events)
    fake_broker.script(DMA, dma_answer(STANDARD, auec="請變更密碼", auea="30日內"))
    assert sdk.dma_login(PERSONAL_ID, PASSWORD).is_success
    seen = []
    while not seen or seen[-1][0] != "200":
        seen.append(events.q.get(timeout=10))
    assert ("201", "請變更密碼，30日內") in seen
    assert "請變更密碼，30日內\n" in capfd.readouterr().out


def test_dma_login_connects_when_the_connection_is_down(sdk, fake_broker, settings):
    assert sdk.logout() is True
    fake_broker.wait_connections(0)
    fake_broker.script(DMA, dma_answer(STANDARD))
    result = sdk.dma_login(PERSONAL_ID, PASSWORD)
    assert result.is_success, result.message
    assert fake_broker.frames(DMA)[0].connection == 2


def test_dma_login_arguments(sdk, settings):
    assert z.CoreSDK.dma_login.__text_signature__ == "($self, personal_id, pass)"
    assert z.CoreSDK.dma_login.__doc__ is None
    with pytest.raises(TypeError, match="missing 1 required positional argument: 'pass'"):
        sdk.dma_login(PERSONAL_ID)
    with pytest.raises(TypeError, match="^argument 'pass': "):
        sdk.dma_login(PERSONAL_ID, 5)
    gc.collect()


def test_a_dma_login_whose_connection_ends_while_the_product_lists_load_fails(
        sdk, fake_broker, settings):
    events = Events()
    sdk.set_on_event(events)
    fake_broker.script(DMA, dma_answer(STANDARD))
    fake_broker.script(PRODUCTS, Reply(close=True), once=True)
    result = sdk.dma_login(PERSONAL_ID, PASSWORD)
    assert (result.is_success, result.data) == (False, None)
    assert result.message == ("Login Error, Unable to make method calls because underlying "
                              "connection is closed")
    assert events.codes_until("300")[-2:] == ["200", "300"]
    again = sdk.dma_login(PERSONAL_ID, PASSWORD)
    assert again.is_success, again.message
